#pragma once

#include "generated/forms/mainboard.h"
#include "uefi/status.h"

namespace board {

// The stored clock and voltage settings as they were at power-on, with each "Auto" replaced by what
// the board chose. Later changes take effect at the next start.
const forms::mainboard::Tweaker& OperatingPoint();

// Roughly what the processor draws at this operating point, in percent of the standard one.
int PowerDrawPercent();

// Publishes the clocks and the supply rails.
EFI_STATUS StartOperatingPoint();

}  // namespace board
