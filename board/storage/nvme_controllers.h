#pragma once

#include "uefi/status.h"

namespace board {

// Marks the emulator's NVM Express controllers as the platform's own.
EFI_STATUS StartNvmeControllers();

}  // namespace board
