#include "utilities/erase/sata_drive.h"

#include <cstring>

#include "base/services.h"
#include "frontend/system/ata_identify.h"
#include "protocols/storage_bus.h"
#include "settings/passwords.h"
#include "uefi/ata_commands.h"
#include "utilities/erase/sata_port_label.h"

namespace utilities {
namespace {

using frontend::AtaIdentify;

constexpr uint32_t kSecondsPerEraseUnit = 120;

bool HasSecurityBit(const AtaIdentify& identify, uint16_t bit) {
  return (identify.words[ata_word::kSecurity] & bit) != 0;
}

EraseState StateOf(const AtaIdentify& identify) {
  if (!HasSecurityBit(identify, ata_security::kSupported)) return EraseState::NotSupported;
  if (HasSecurityBit(identify, ata_security::kFrozen)) return EraseState::Frozen;
  const bool locked = HasSecurityBit(identify, ata_security::kEnabled) &&
                      HasSecurityBit(identify, ata_security::kLocked);
  return locked ? EraseState::Locked : EraseState::Ready;
}

class SataDrive final : public EraseDrive {
 public:
  SataDrive(STORAGE_BUS_PROTOCOL& bus, StorageDevice& device) : bus_(bus), device_(device) {}

  // Fails for a drive that is not to be listed.
  EFI_STATUS DescribeSataEraseDrive();
  EraseResult SecureEraseDrive() override;

 private:
  Result<AtaIdentify> Identify();
  EFI_STATUS SendWithPassword(AtaCommand command);
  EraseResult EraseWithNewPassword();
  EraseResult EraseUnit();

  STORAGE_BUS_PROTOCOL& bus_;
  StorageDevice& device_;
};

EFI_STATUS SataDrive::DescribeSataEraseDrive() {
  const AtaIdentify identify = TRY(Identify());
  if (identify.words[ata_word::kRotationRate] != kAtaSolidState) return EFI_UNSUPPORTED;
  port = TRY(SataPortLabel(platform::DevicePath(device_.path), device_.port));
  model = identify.Model();
  state = StateOf(identify);
  if (!identify.IsPacketDevice()) size = frontend::CapacityText(identify.CapacityInBytes());
  const auto erase_units = static_cast<uint8_t>(identify.words[ata_word::kEraseTime]);
  if (erase_units != 0) erase_seconds = erase_units * kSecondsPerEraseUnit;
  return EFI_SUCCESS;
}

EraseResult SataDrive::SecureEraseDrive() {
  const auto before = Identify();
  if (!before) return EraseResult::IdentifyFailed;
  if (HasSecurityBit(*before, ata_security::kFrozen)) return EraseResult::Frozen;

  const bool had_password = HasSecurityBit(*before, ata_security::kEnabled);
  const EraseResult result = had_password ? EraseUnit() : EraseWithNewPassword();
  if (result == EraseResult::Erased) return Identify() ? result : EraseResult::IdentifyFailed;
  // Left on the drive, the password would lock it at the next power-off.
  if (!had_password || result == EraseResult::Refused) {
    SendWithPassword(AtaCommand::SecurityDisablePassword);
  }
  return result;
}

EraseResult SataDrive::EraseWithNewPassword() {
  if (IsError(SendWithPassword(AtaCommand::SecuritySetPassword))) {
    return EraseResult::PasswordRefused;
  }
  const auto identify = Identify();
  if (!identify) return EraseResult::IdentifyFailed;
  if (!HasSecurityBit(*identify, ata_security::kEnabled)) return EraseResult::PasswordRefused;
  return EraseUnit();
}

EraseResult SataDrive::EraseUnit() {
  StorageCommand prepare{.command = Raw(AtaCommand::SecurityErasePrepare)};
  if (IsError(bus_.ExecuteNonDataCommand(&device_, &prepare))) return EraseResult::PrepareFailed;
  const EFI_STATUS status = SendWithPassword(AtaCommand::SecurityEraseUnit);
  if (status == EFI_DEVICE_ERROR) return EraseResult::Refused;
  return IsError(status) ? EraseResult::EraseFailed : EraseResult::Erased;
}

Result<AtaIdentify> SataDrive::Identify() {
  AtaIdentify identify{};
  StorageCommand command{.buffer = &identify,
                         .byte_count = sizeof(identify),
                         .command = Raw(AtaCommand::IdentifyDevice)};
  TRY(bus_.ExecuteDataCommand(&device_, &command, false));
  return identify;
}

EFI_STATUS SataDrive::SendWithPassword(AtaCommand command) {
  AtaPasswordBlock block{};
  static_assert(sizeof(settings::kTemporaryDrivePassword) <= sizeof(block.password));
  std::memcpy(block.password, settings::kTemporaryDrivePassword,
              sizeof(settings::kTemporaryDrivePassword));
  StorageCommand request{.buffer = &block, .byte_count = sizeof(block), .command = Raw(command)};
  return bus_.ExecuteDataCommand(&device_, &request, true);
}

}  // namespace

void AddSataEraseDrives(EraseDriveList& drives) {
  for (STORAGE_BUS_PROTOCOL* bus : AllProtocols<STORAGE_BUS_PROTOCOL>()) {
    for (StorageDevice* device = bus->devices; device != nullptr; device = device->next) {
      if (device->state != StorageDeviceState::Configured) continue;
      if (device->type != StorageDeviceType::Ata) continue;
      auto drive = std::make_unique<SataDrive>(*bus, *device);
      if (!IsError(drive->DescribeSataEraseDrive())) drives.push_back(std::move(drive));
    }
  }
}

}  // namespace utilities
