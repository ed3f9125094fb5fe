#pragma once

#include "uefi/status.h"

namespace board {

// Notes which fans need voltage control and programs the controller from the stored settings.
// Calibrates the fans whenever setup asks for it.
EFI_STATUS StartFanFirmware();

}  // namespace board
