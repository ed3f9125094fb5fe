#pragma once

#include "base/bytes.h"
#include "base/result.h"

namespace board {

// The write-protected memory at 0xE0000, the processor registers that open it, and
// LEGACY_REGION_PROTOCOL. The emulator's memory at that address is left alone.
EFI_STATUS StartShadowRam();

// Returns the address. Bytes that are there already are not stored twice.
Result<uint32_t> StoreInShadowRam(ByteSpan data, size_t alignment);

}  // namespace board
