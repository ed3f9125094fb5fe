#pragma once

#include "uefi/status.h"

namespace board {

// The timing registers of both channels, as training left them: the stored timings, or for "Auto"
// those that suit the memory's frequency.
EFI_STATUS StartMemoryController();

}  // namespace board
