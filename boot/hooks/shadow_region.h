#pragma once

#include "uefi/types.h"

namespace boot {

// Clears part of the write-protected memory from 0xE0000 to 0xFFFFF. EFI_UNSUPPORTED on a processor
// without the registers that open it.
EFI_STATUS ZeroShadowRegion(uint64_t address, uint64_t size);

}  // namespace boot
