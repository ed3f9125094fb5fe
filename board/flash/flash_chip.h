#pragma once

#include "base/bytes.h"
#include "protocols/flash_update.h"
#include "uefi/status.h"

// The simulated flash chip. The emulator always runs the volume that it was started with, so all
// that the chip keeps of an image is which firmware it is; that outlasts a reset.
namespace board {

inline constexpr size_t kFlashChipSize = size_t{16} << 20;
inline constexpr size_t kFlashBlockSize = size_t{64} << 10;

FirmwareIdentity InstalledFirmware();

// Takes as long as a real block does.
void ProgramFlashBlock();
// Makes the programmed blocks the firmware of the next boot.
EFI_STATUS CommitFlash(const FirmwareIdentity& firmware);

}  // namespace board
