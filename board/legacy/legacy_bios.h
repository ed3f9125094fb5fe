#pragma once

#include "uefi/status.h"

namespace board {

// While the settings enable the compatibility support module: a legacy BIOS with a BBS entry for
// each drive. It cannot run real-mode code, so a boot reads the boot sector, logs that, and fails.
EFI_STATUS StartLegacyBios();

}  // namespace board
