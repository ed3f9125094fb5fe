#include "boot/hooks/entry_init.h"

#include "boot/flow/flow_table.h"
#include "textui/screen/post_text.h"

namespace boot {
namespace {

constexpr platform::VariableName kSupportedVariable{u"OsIndicationsSupported", kGlobalVariableGuid};
constexpr platform::VariableName kIndicationsVariable{u"OsIndications", kGlobalVariableGuid};
constexpr uint64_t kBootToFirmwareUi = 1;

// A platform may have published the variable itself, and locked it.
EFI_STATUS OfferFirmwareUi() {
  const uint64_t offered = platform::ReadVariableAs<uint64_t>(kSupportedVariable).value_or(0);
  const EFI_STATUS status = platform::WriteVariableAs(
      kSupportedVariable, platform::kVolatileRuntimeVariable, kBootToFirmwareUi);
  return (offered & kBootToFirmwareUi) != 0 ? EFI_SUCCESS : status;
}

}  // namespace

EFI_STATUS EntryInit() {
  textui::ResetPostTextRegion();
  return HandleOsIndications();
}

EFI_STATUS HandleOsIndications() {
  TRY(OfferFirmwareUi());
  uint32_t attributes = 0;
  const auto indications = platform::ReadVariableAs<uint64_t>(kIndicationsVariable, &attributes);
  if (!indications)
    return platform::WriteVariableAs(kIndicationsVariable, platform::kStoredRuntimeVariable,
                                     uint64_t{0});
  if ((*indications & kBootToFirmwareUi) == 0) return EFI_SUCCESS;
  WriteBootFlowCode(BootFlowCode::FirmwareUi);
  return platform::WriteVariableAs(kIndicationsVariable, attributes,
                                   *indications & ~kBootToFirmwareUi);
}

}  // namespace boot
