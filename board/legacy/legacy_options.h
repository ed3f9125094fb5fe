#pragma once

#include <span>

#include "uefi/legacy_bios.h"
#include "uefi/status.h"

namespace board {

// Makes sure that there is one boot option and one group of LegacyDevOrder for each type of device
// in the table, and none for any other. A group whose devices are unchanged keeps the user's order.
EFI_STATUS RefreshLegacyOptions(std::span<const BBS_TABLE> table);

}  // namespace board
