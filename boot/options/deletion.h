#pragma once

#include "uefi/types.h"

// Deleting an option takes it out of its list and of the edited order, and tells the user. Its
// variable goes at the next save. Unknown numbers and legacy options are left alone.
namespace boot {

EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// Takes back the deletions since the last save, ahead of a reload of the working cache.
void RestoreDeletedOptions();

}  // namespace boot
