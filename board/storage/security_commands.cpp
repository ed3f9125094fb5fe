/*
 * Carries out the ATA security commands and hands every other command back to the caller. Run
 * sorts them by opcode; those that come with a password go on to RunWithPassword, which decodes
 * the data block and calls AtaSecurity. The one thing remembered here between commands is whether
 * the last one prepared an erase.
 */
#include "board/storage/security_commands.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "board/storage/ata_security.h"
#include "uefi/ata_commands.h"
#include "uefi/block_io.h"

namespace board {
namespace {

// The erase time in the identify data counts in units of two minutes.
constexpr uint16_t kTwoMinutes = 1;
constexpr size_t kBytesPerWrite = size_t{1} << 20;

// SECURITY ERASE UNIT is obeyed only right after SECURITY ERASE PREPARE.
struct EraseSequence {
  bool prepared = false;
};

EFI_STATUS WriteZeros(EFI_HANDLE disk) {
  auto* blocks = TRY(RequireOn<EFI_BLOCK_IO_PROTOCOL>(disk));
  const EFI_BLOCK_IO_MEDIA& media = *blocks->Media;
  const PoolBuffer zeros = TRY(PoolBuffer::Allocate(kBytesPerWrite));
  const uint64_t blocks_per_write = kBytesPerWrite / media.BlockSize;
  for (EFI_LBA lba = 0; lba <= media.LastBlock; lba += blocks_per_write) {
    // LastBlock is an index, hence the + 1. The last write may be shorter: with LastBlock 4999 and
    // 2048 blocks per write, the counts are 2048, 2048 and 904.
    const uint64_t count = std::min(blocks_per_write, media.LastBlock + 1 - lba);
    TRY(blocks->WriteBlocks(blocks, media.MediaId, lba, count * media.BlockSize, zeros.data()));
  }
  // The zeros have to reach the disk before the erase goes on to remove the password.
  return blocks->FlushBlocks(blocks);
}

EFI_STATUS RunWithPassword(EFI_HANDLE disk, const StorageCommand& command) {
  const auto block = TRY(
      ReadAt<AtaPasswordBlock>({static_cast<const uint8_t*>(command.buffer), command.byte_count}));
  const auto kind = (block.control & block.kMasterPassword) != 0 ? DrivePasswordKind::Master
                                                                 : DrivePasswordKind::User;
  AtaSecurity& security = SataDiskSecurity();
  switch (AtaCommand{command.command}) {
    case AtaCommand::SecuritySetPassword:
      return security.SetPassword(kind, block.password);
    case AtaCommand::SecurityUnlock:
      return security.Unlock(kind, block.password);
    case AtaCommand::SecurityEraseUnit:
      // Checks the password before anything is overwritten, and clears the lock, without which
      // DisablePassword below would refuse. If a write fails, the user password stays set.
      TRY(security.Unlock(kind, block.password));
      TRY(WriteZeros(disk));
      [[fallthrough]];
    // Run sends only one other command here, SecurityDisablePassword; a finished erase ends the
    // same way, with the user password removed.
    default:
      return security.DisablePassword(kind, block.password);
  }
}

std::optional<EFI_STATUS> Run(EFI_HANDLE disk, const StorageCommand& command) {
  bool& prepared = Resident<EraseSequence>().prepared;
  // Every command that arrives clears the flag, even one that is not a security command, so a read
  // between prepare and erase makes the erase fail.
  const bool was_prepared = std::exchange(prepared, false);
  switch (AtaCommand{command.command}) {
    case AtaCommand::SecurityErasePrepare:
      prepared = (SataDiskSecurity().status() & ata_security::kFrozen) == 0;
      return prepared ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    case AtaCommand::SecurityFreezeLock:
      return SataDiskSecurity().Freeze();
    case AtaCommand::SecurityEraseUnit:
      return was_prepared ? RunWithPassword(disk, command) : EFI_DEVICE_ERROR;
    case AtaCommand::SecuritySetPassword:
    case AtaCommand::SecurityUnlock:
    case AtaCommand::SecurityDisablePassword:
      return RunWithPassword(disk, command);
    default:
      // Tells the caller that the command is the disk's own to run.
      return std::nullopt;
  }
}

void SetWord(MutableByteSpan identify, size_t word, uint16_t value) {
  const size_t offset = word * sizeof(value);
  // A buffer too short for the word is left as it is: word 128 starts at byte 256 and needs 258
  // bytes.
  if (offset + sizeof(value) <= identify.size())
    std::memcpy(&identify[offset], &value, sizeof(value));
}

}  // namespace

std::optional<EFI_STATUS> RunSecurityCommand(EFI_HANDLE disk, const StorageCommand& command) {
  const std::optional<EFI_STATUS> status = Run(disk, command);
  if (status) Log(u"sata: command %02X: %r", command.command, *status);
  return status;
}

void AddSecurityWords(MutableByteSpan identify) {
  SetWord(identify, ata_word::kSecurity, SataDiskSecurity().status());
  SetWord(identify, ata_word::kEraseTime, kTwoMinutes);
}

}  // namespace board
