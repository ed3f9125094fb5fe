#pragma once

#include "uefi/status.h"

namespace board {

// Registers the glyphs that the firmware's font lacks for the setup driver's languages. It must
// come before any text is measured.
EFI_STATUS StartConsoleFont();

// Selects the 100 x 31 mode for which the POST screen is laid out, where the console has it.
EFI_STATUS StartWideTextMode();

}  // namespace board
