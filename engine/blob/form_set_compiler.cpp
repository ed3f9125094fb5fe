#include "engine/blob/form_set_compiler.h"

#include "engine/ifr/form_set_header.h"

namespace engine {

FormSetCompiler::FormSetCompiler(const Guid& main_form_set,
                                 const std::vector<VariableRecord>& variables)
    : own_variables_(variables), form_sets_{{.record = {.guid = main_form_set}}} {
  tables_.variables.assign(variables.begin(), variables.end());
}

EFI_STATUS FormSetCompiler::Add(const Ref<FormPackage>& package) {
  const FormSetRecord record = ReadFormSetClass(package->First());
  for (const CompiledFormSet& known : form_sets_) {
    if (known.record == record) problem_ = u"it is compiled already";
  }
  // The package's address tells the form sets apart, as their handles do in the driver.
  TRY(ParseFormSet(package, {.host = *this, .handle = package.get(), .compiled = true}, tables_));
  form_sets_.push_back({record, static_cast<uint32_t>(package->bytes().size())});

  for (const VariableRecord& variable : tables_.variables) {
    if (variable.name.size() > VariableRecord::kMaxStoredNameLength) {
      problem_ = u"the name " + variable.name + u" is too long";
    }
  }
  return problem_.empty() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

std::optional<std::u16string> FormSetCompiler::GetName(EFI_HII_HANDLE /*handle*/,
                                                       EFI_STRING_ID /*id*/) {
  problem_ = u"the names of a name/value store are known only at run time";
  return std::nullopt;
}

// One entry for each root form.
Ref<PageRecord> FormSetCompiler::MakeMainPage() const {
  auto main_page = MakeRef<PageRecord>();
  main_page->form_set = form_sets_.front().record;
  for (const auto& page : tables_.pages) {
    if (page->index == kMainPage || page->parent != kMainPage) continue;
    main_page->controls.push_back(MakeMainPageEntry(nullptr, page->index));
    main_page->controls.back().type = ControlType::CompiledSubmenu;
  }
  return main_page;
}

SetupDataBlob FormSetCompiler::Finish() {
  SetupDataBlob blob;
  blob.form_sets = form_sets_;
  blob.pages = tables_.pages;
  blob.pages[kMainPage] = MakeMainPage();
  blob.variables.assign(tables_.variables.begin(), tables_.variables.end());
  // How the engine reaches its own variables does not depend on how a form declares them.
  for (size_t i = 0; i < own_variables_.size(); ++i) {
    blob.variables[i].flags.efi = own_variables_[i].flags.efi;
  }
  return blob;
}

}  // namespace engine
