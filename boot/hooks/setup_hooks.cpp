#include "boot/hooks/setup_hooks.h"

#include "base/services.h"
#include "platform/firmware/variables.h"
#include "platform/hardware/hardware.h"
#include "protocols/board_register.h"
#include "protocols/platform_hooks.h"
#include "protocols/storage_bus.h"

namespace boot {
namespace {

bool KeepsUnlockAcrossReset(const StorageDevice& drive) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr size_t kSataFeaturesWord = 78;
  constexpr uint16_t kSettingsPreservation = 1 << 6;
  constexpr size_t kSecurityWord = 128;
  constexpr uint16_t kEnabled = 1 << 1;
  constexpr uint16_t kLocked = 1 << 2;
  return drive.identify[kSataCapabilitiesWord] != 0xFFFF &&
         (drive.identify[kSataFeaturesWord] & kSettingsPreservation) != 0 &&
         (drive.identify[kSecurityWord] & (kEnabled | kLocked)) == kEnabled;
}

void DisableSettingsPreservation(const STORAGE_BUS_PROTOCOL& bus, StorageDevice& drive) {
  constexpr uint8_t kSetFeatures = 0xEF;
  constexpr uint8_t kDisableSataFeature = 0x90;
  constexpr uint16_t kSettingsPreservation = 6;
  StorageCommand command{.features = kDisableSataFeature,
                         .sector_count = kSettingsPreservation,
                         .command = kSetFeatures};
  bus.ExecuteNonDataCommand(&drive, &command);
}

}  // namespace

EFI_STATUS PlatformSetupEntryHook() {
  return TRY(Require<PLATFORM_SETUP_HOOK_PROTOCOL>())->OnSetupEntry();
}

EFI_STATUS CountSetupUpdates() {
  constexpr platform::VariableName kCount{u"SetUpdateCountVar",
                                          Guid{"81C76078-BFDE-4368-9790-570914C01A65"}};
  const uint32_t count = platform::ReadVariableAs<uint32_t>(kCount).value_or(0) + 1;
  return platform::WriteVariableAs(kCount, platform::kStoredRuntimeVariable, count);
}

void ClearCmosSetupFlag() {
  constexpr uint16_t kIndexPort = 0x72;
  constexpr uint16_t kDataPort = 0x73;
  constexpr uint8_t kFlagsByte = 0x84;
  constexpr uint8_t kSetupOpen = 1 << 1;
  // On another board that byte means something else.
  if (Locate<BOARD_REGISTER_PROTOCOL>() == nullptr) return;
  platform::WritePort8(kIndexPort, kFlagsByte);
  platform::WritePort8(kDataPort, platform::ReadPort8(kDataPort) & ~kSetupOpen);
}

void PreserveDriveSecurityHook() {
  for (const auto* bus : AllProtocols<STORAGE_BUS_PROTOCOL>()) {
    for (StorageDevice* drive = bus->devices; drive != nullptr; drive = drive->next) {
      if (KeepsUnlockAcrossReset(*drive)) DisableSettingsPreservation(*bus, *drive);
    }
  }
}

}  // namespace boot
