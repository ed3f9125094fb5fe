#pragma once

#include "uefi/status.h"

namespace boot {

// Watches for the consoles, and brings the POST screen up as soon as graphics output, console
// control and text output are all there.
EFI_STATUS RegisterConsoleNotifications();

}  // namespace boot
