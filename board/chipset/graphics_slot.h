#pragma once

#include "uefi/status.h"

namespace board {

// The slot's bridge and presence pin, and a card that runs with sixteen lanes.
EFI_STATUS StartGraphicsSlot();

}  // namespace board
