#include "boot/hooks/csm_settings.h"

#include "base/resident.h"
#include "boot/hooks/working_copy.h"
#include "platform/firmware/order_variables.h"
#include "protocols/boot_stages.h"
#include "protocols/secure_boot_variables.h"
#include "protocols/setup_variable.h"

namespace boot {
namespace {

struct CsmAtEntry {
  CsmMode state = CsmMode::Enabled;
  bool forced = false;  // The display or the keyboard needs a legacy option ROM.
  Event before_save;
};

CsmAtEntry& AtEntry() { return Resident<CsmAtEntry>(); }

bool IsSecureBootChosen() {
  const auto* choice = FindWorkingCopy<uint8_t>(kSecureBootSetupName, kSecureBootSetupGuid);
  return choice != nullptr && *choice == 1;
}

void DecideForUser(SetupVariable& setup) {
  const bool disable = IsSecureBootChosen() && !AtEntry().forced;
  setup.csm_state = disable ? CsmMode::Disabled : CsmMode::Enabled;
  setup.boot_device_filter = BootDeviceFilter::UefiAndLegacy;
  setup.network_rom_policy = OptionRomPolicy::LegacyFirst;
  setup.storage_rom_policy = OptionRomPolicy::LegacyFirst;
  setup.video_rom_policy = OptionRomPolicy::LegacyOnly;
  setup.other_rom_policy = OptionRomPolicy::LegacyFirst;
}

void EFIAPI AdjustCsmSettingsBeforeSave(EFI_EVENT /*event*/, void* /*context*/) {
  AtEntry().before_save.Close();
  auto* setup = FindWorkingCopy<SetupVariable>();
  if (setup == nullptr) return;
  if (setup->csm_choice == CsmMode::Auto) {
    DecideForUser(*setup);
  } else {
    setup->csm_state = setup->csm_choice;
  }

  // The default orders were made without the legacy options that will now appear.
  if (AtEntry().state == CsmMode::Disabled && setup->csm_state == CsmMode::Enabled) {
    platform::DeleteVariable(kDefaultBootOrderVariable);
    platform::DeleteVariable(kDefaultLegacyDevOrderVariable);
  }
}

}  // namespace

void PrepareCsmSettingsHook() {
  platform::DeleteVariable({u"VgaNotFoundFlag", SetupVariable::kGuid});
  const auto setup =
      platform::ReadVariableAs<SetupVariable>({SetupVariable::kName, SetupVariable::kGuid});
  AtEntry() = {
      .state = setup ? setup->csm_state : CsmMode::Enabled,
      .forced = platform::ReadVariableAs<uint8_t>({u"ForceCsmEnable", SetupVariable::kGuid}).ok(),
      .before_save = Event::OnProtocol(kBeforeSaveStage, AdjustCsmSettingsBeforeSave).value_or({})};
}

}  // namespace boot
