#pragma once

#include "uefi/status.h"

namespace board {

// Feeds the pointer driver from the emulator's USB tablet, for which the platform has no driver.
EFI_STATUS StartUsbTablet();

}  // namespace board
