#pragma once

#include "uefi/types.h"

namespace board {

inline constexpr char16_t kSataDiskModel[] = u"Kesto SATA Disk";

// The whole-disk handle of the machine's first SATA disk; null when it has none.
EFI_HANDLE FindSataDisk();

// Publishes the drive security protocol for that disk. While it is locked, reads from it fail.
EFI_STATUS StartDriveSecurity();

}  // namespace board
