#pragma once

#include "uefi/status.h"

namespace board {

// PLATFORM_HASH_PROTOCOL, with SHA-256 as its only algorithm.
EFI_STATUS StartHashService();

}  // namespace board
