#pragma once

#include <string>

#include "engine/blob/setup_data_blob.h"
#include "engine/ifr/parser.h"

namespace engine {

// Makes the pages of a SetupDataBlob with the parser that the driver uses on other form sets.
class FormSetCompiler : private ParserHost {
 public:
  // `variables` are the engine's own, which keep their indexes.
  FormSetCompiler(const Guid& main_form_set, const std::vector<VariableRecord>& variables);

  // Fails like ParseFormSet, and with EFI_UNSUPPORTED for a form set that a blob cannot hold.
  EFI_STATUS Add(const Ref<FormPackage>& package);
  // What is wrong with that form set.
  const std::u16string& problem() const { return problem_; }

  // The blob without its string ids and varstore list.
  SetupDataBlob Finish();

 private:
  std::optional<std::u16string> GetName(EFI_HII_HANDLE handle, EFI_STRING_ID id) override;
  void ReportUnrecoverableError(const char16_t* message) override { problem_ = message; }

  Ref<PageRecord> MakeMainPage() const;

  std::vector<VariableRecord> own_variables_;
  std::vector<CompiledFormSet> form_sets_;
  FormTables tables_;
  std::u16string problem_;
};

}  // namespace engine
