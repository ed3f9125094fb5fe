#pragma once

#include "uefi/status.h"

namespace board {

// Puts STORAGE_BUS_PROTOCOL on each SATA controller. Commands go to the emulator's own disks,
// except for those of the security feature.
EFI_STATUS StartStorageBus();

}  // namespace board
