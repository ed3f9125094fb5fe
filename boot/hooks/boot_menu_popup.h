#pragma once

#include "uefi/status.h"

namespace boot {

// The driver's own member of HOOK_BOOT_POPUP: offers the boot entries and setup in a text menu, and
// leaves the choice in the boot flow's state.
EFI_STATUS RunBootMenuPopup();

}  // namespace boot
