#pragma once

#include "uefi/status.h"

namespace board {

// The upper bank of the battery-backed memory, behind ports 0x72 and 0x73.
EFI_STATUS StartCmos();

// Notes there that setup is open. The driver takes the note back when it leaves with a reset.
void MarkSetupOpen();

}  // namespace board
