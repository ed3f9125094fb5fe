#pragma once

#include "uefi/status.h"

namespace board {

// A simulated cache controller with one drive, whose driver reports their health. The drive comes
// from the factory without an index: it needs a repair, then a mode, then a restart.
EFI_STATUS StartDriveCache();

}  // namespace board
