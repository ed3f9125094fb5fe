#pragma once

#include "uefi/status.h"

namespace board {

// Opens the driver's profile page, with the board's file format: the unsaved values of the
// overclocking, memory, processor and fan stores behind a checked header.
EFI_STATUS LaunchOcProfile();

}  // namespace board
