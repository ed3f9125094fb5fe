#pragma once

#include "uefi/status.h"

namespace board {

// Logs each stage signal ("stage <name>"), status code ("status <type> <value>") and debug text
// ("debug <text>") of the setup driver, so that whoever watches the machine can wait for a state.
EFI_STATUS StartProgressLog();

}  // namespace board
