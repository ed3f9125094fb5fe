#pragma once

#include "uefi/status.h"

namespace board {

// Installs the IMAGE_RESOURCE_PROTOCOL, which serves packages from the firmware volumes.
EFI_STATUS StartImageResources();

}  // namespace board
