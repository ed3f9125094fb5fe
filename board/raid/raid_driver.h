#pragma once

#include "uefi/status.h"

namespace board {

// The storage controller's RAID driver. It runs only while the controller is in RAID mode, which
// the board switches on at start when the setup wizard asked for it before its reset.
EFI_STATUS StartRaidDriver();

// Stores the request that makes setup open the wizard's RAID tab, and resets at once.
EFI_STATUS OpenRaidWizard();

}  // namespace board
