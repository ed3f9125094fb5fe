#pragma once

#include "uefi/status.h"

namespace board {

// Makes the processor one that the setup driver supports, and gives it a name.
EFI_STATUS StartProcessorIdentity();

}  // namespace board
