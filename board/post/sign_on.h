#pragma once

#include "uefi/status.h"

namespace board {

// Prints the board's name and the POST keys through the post manager, and sets up a progress bar
// that fills while the boot flow waits for those keys. It must run before the POST screen is up.
EFI_STATUS StartSignOn();

}  // namespace board
