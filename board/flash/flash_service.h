#pragma once

#include <string>

#include "protocols/flash_update.h"
#include "uefi/status.h"

namespace board {

// The one instance of this image. The board has it, and so has the driver inside each capsule.
FLASH_UPDATE_PROTOCOL& FlashService();

// Both parts of the version, as in "0104".
std::string VersionText(const FirmwareIdentity& firmware);

}  // namespace board
