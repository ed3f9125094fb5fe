#pragma once

#include "uefi/types.h"

// The board's hooks for entering, saving and leaving setup.
namespace boot {

EFI_STATUS PlatformSetupEntryHook();

// Counts the saves in SetUpdateCountVar.
EFI_STATUS CountSetupUpdates();

// Takes back the board's note in the CMOS that setup is open.
void ClearCmosSetupFlag();

// Makes each unlocked drive with a password forget that across the coming reset, so that it is
// asked for again.
void PreserveDriveSecurityHook();

}  // namespace boot
