#pragma once

#include "uefi/types.h"

namespace engine {

// Stores the current answers, apart from the boot orders and the bookkeeping variables, as the
// user's own defaults.
EFI_STATUS SaveUserDefaults();

// Copies them back into the working cache. Variables are matched by GUID, name and size, so the
// image outlives a change of the variable table.
void RestoreUserDefaults();

}  // namespace engine
