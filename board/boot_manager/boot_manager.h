#pragma once

#include "uefi/status.h"

namespace board {

// Publishes BOARD_BOOT_MANAGER_PROTOCOL, whose operation is RunBootManager.
EFI_STATUS StartBootManager();

// Connects the devices, offers them as boot options, brings the POST screen up and hands over to
// the setup driver's boot flow. Returns only when there is no setup driver.
EFI_STATUS RunBootManager();

}  // namespace board
