#pragma once

#include "uefi/status.h"

namespace board {

// A small model of the machine, advanced once a second: a load that comes and goes heats the
// processor, the fans follow the controller's curves, and their air cools it again.
EFI_STATUS StartSensors();

}  // namespace board
