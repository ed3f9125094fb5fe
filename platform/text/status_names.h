#pragma once

#include "uefi/status.h"

namespace platform {

// The name of a status, such as "EFI_NOT_FOUND"; null when it has none.
const char* StatusToName(EFI_STATUS status);

}  // namespace platform
