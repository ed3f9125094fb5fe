#pragma once

#include "uefi/status.h"

namespace board {

// The calls that the driver makes into the platform at setup entry, during POST and around a boot.
// An AlternateLoader record in the board's variable of that name starts that loader once.
EFI_STATUS StartPlatformHooks();

}  // namespace board
