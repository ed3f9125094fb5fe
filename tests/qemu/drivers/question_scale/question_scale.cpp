// Publishes a form set of 200 questions, or of 2,000 when the variable QuestionScale holds 2000,
// so that tools/bench can compare what entering setup and opening a page cost with ten times the
// questions.

#include "base/services.h"
#include "generated/forms/few_lanes_package.h"
#include "generated/forms/many_lanes_package.h"
#include "platform/firmware/variables.h"
#include "platform/runtime/image_entry.h"
#include "uefi/hii_database.h"

namespace {

constexpr platform::VariableName kScale{u"QuestionScale",
                                        Guid{"9A3E6C12-5B74-4F08-8D21-E6C0B7A4F953"}};

EFI_STATUS Publish(ByteSpan package_list, std::span<const FormVariable> variables) {
  for (const FormVariable& variable : variables) {
    const platform::VariableName name{variable.name, variable.guid};
    if (!platform::ReadVariableAlloc(name)) {
      TRY(platform::WriteVariable(name, variable.attributes, variable.standard_defaults));
    }
  }
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(
      database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data()), nullptr,
      &handle);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  if (platform::ReadVariableAs<uint16_t>(kScale).value_or(0) == 2000) {
    return Publish(forms::many_lanes::kPackageList, forms::many_lanes::kVariables);
  }
  return Publish(forms::few_lanes::kPackageList, forms::few_lanes::kVariables);
}
