#pragma once

#include "uefi/status.h"

namespace boot {

// Everything from the POST screen to the operating system's loader: the wait for keys, setup,
// BootNext and BootOrder. It returns only when the boot is handed back to the platform, and from a
// call made while it runs, which just shows setup.
EFI_STATUS RunBootFlow();

// Clears the BootFlow variable and leaves one level of the flow.
EFI_STATUS EndBootFlow();

}  // namespace boot
