#pragma once

#include "uefi/status.h"

namespace board {

// The tuning that the setup wizard offers: a higher core ratio for a better cooler, faster memory
// for heavier use. It publishes OC_TUNING_PROTOCOL.
EFI_STATUS StartTuningDriver();

}  // namespace board
