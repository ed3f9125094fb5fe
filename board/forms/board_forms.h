#pragma once

#include "uefi/status.h"

namespace board {

// Creates the board's variables at the first boot, and registers its form sets.
EFI_STATUS StartForms();

}  // namespace board
