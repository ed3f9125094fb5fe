#pragma once

#include "uefi/status.h"

namespace board {

// Installs the running firmware's FLASH_UPDATE_PROTOCOL, and logs which firmware that is.
EFI_STATUS StartFlashUpdate();

// From now on, an image that is loaded from nowhere, as a capsule's flash driver is, has to be
// signed with the update key. All other images stay a matter for Secure Boot.
EFI_STATUS StartImageVerification();

}  // namespace board
