#pragma once

#include "uefi/status.h"

namespace board {

// Removes the emulator firmware's own menu from the boot options and hot keys, and adds an option
// for each bootable volume that is seen for the first time, named after its drive (by its model and
// serial number, where it tells them), its partition and its loader. An option that the user has
// deleted therefore stays deleted.
EFI_STATUS RefreshBootOptions();

}  // namespace board
