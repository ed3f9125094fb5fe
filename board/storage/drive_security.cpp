/*
 * Offers the security commands of the SATA disk as a protocol on the disk's own handle and refuses
 * block reads while the disk is locked. The state itself stays in AtaSecurity, which the read hook
 * asks on every call, so an unlock takes effect with the next read. StartDriveSecurity finds the
 * disk, hooks its reads and publishes the protocol, in that order.
 */
#include "board/storage/drive_security.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/storage/ata_security.h"
#include "platform/firmware/device_path.h"
#include "platform/text/strings.h"
#include "uefi/block_io.h"

namespace board {
namespace {

using Self = DRIVE_SECURITY_PROTOCOL;

struct SecuredDisk {
  Self protocol{};
  // Empty until the disk is found. It then holds the original ReadBlocks, which the hook needs for
  // each read it lets through.
  std::optional<ScopedValue<decltype(EFI_BLOCK_IO_PROTOCOL::ReadBlocks)>> read_blocks;
};

EFI_STATUS EFIAPI ReadBlocksUnlessLocked(EFI_BLOCK_IO_PROTOCOL* self, uint32_t media_id,
                                         EFI_LBA lba, size_t size, void* buffer) {
  if (SataDiskSecurity().locked()) return EFI_DEVICE_ERROR;
  return Resident<SecuredDisk>().read_blocks->previous()(self, media_id, lba, size, buffer);
}

// Takes the full field length and looks for no terminator, so callers must pass a buffer of that
// size. The padding is part of what gets hashed.
ByteSpan Field(const char* password) {
  return {reinterpret_cast<const uint8_t*>(password), kMaxDrivePasswordLength};
}

EFI_STATUS Logged(const char* command, EFI_STATUS status) {
  Log(u"drive: %a: %r", command, status);
  return status;
}

EFI_STATUS EFIAPI ReadStatus(Self* /*self*/, uint16_t* status) {
  *status = SataDiskSecurity().status();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPassword(Self* /*self*/, DrivePasswordKind kind, const char* password,
                              uint16_t /*reserved*/) {
  return Logged("set password", SataDiskSecurity().SetPassword(kind, Field(password)));
}

EFI_STATUS EFIAPI Unlock(Self* /*self*/, DrivePasswordKind kind, const char* password) {
  return Logged("unlock", SataDiskSecurity().Unlock(kind, Field(password)));
}

EFI_STATUS EFIAPI DisablePassword(Self* /*self*/, DrivePasswordKind kind, const char* password) {
  return Logged("disable password", SataDiskSecurity().DisablePassword(kind, Field(password)));
}

EFI_STATUS EFIAPI Freeze(Self* /*self*/) { return Logged("freeze", SataDiskSecurity().Freeze()); }

// Unlike the status word, these flags also tell whether a master password is set.
EFI_STATUS EFIAPI ReadPasswordFlags(Self* /*self*/, uint32_t* flags) {
  const AtaSecurity& disk = SataDiskSecurity();
  *flags = (disk.has_password(DrivePasswordKind::User) ? Self::kUserPasswordSet : 0) |
           (disk.has_password(DrivePasswordKind::Master) ? Self::kMasterPasswordSet : 0);
  return EFI_SUCCESS;
}

}  // namespace

EFI_HANDLE FindSataDisk() {
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    const EFI_BLOCK_IO_MEDIA& media = *ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->Media;
    // Partitions have block I/O too, and their device paths contain the SATA node of their disk,
    // so the path alone would not single out the whole disk.
    if (!media.LogicalPartition && !media.RemovableMedia &&
        platform::DevicePath::Of(handle).Has(DeviceNodeKind::Sata))
      return handle;
  }
  return nullptr;
}

EFI_STATUS StartDriveSecurity() {
  EFI_HANDLE handle = FindSataDisk();
  if (handle == nullptr) return EFI_NOT_FOUND;
  SecuredDisk& disk = Resident<SecuredDisk>();
  // This assignment resets the whole structure, the model text included, so the model has to be
  // stored after it.
  disk.protocol = {ReadStatus,        SetPassword,         Unlock, DisablePassword, Freeze, nullptr,
                   ReadPasswordFlags, DriveBusKind::ByPort};
  platform::StoreText(kSataDiskModel, disk.protocol.model);
  disk.read_blocks.emplace(ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->ReadBlocks,
                           ReadBlocksUnlessLocked);
  TRY(Publish(&disk.protocol, handle));
  // The GUID carries no interface: its presence is the signal. It comes last, so that whoever
  // waits for it finds the drive protocol in place.
  return Publish(kSecurityStartGuid, nullptr).status();
}

}  // namespace board
