#pragma once

#include "base/result.h"
#include "board/diagnostics/response_probe.h"

namespace board {

// Counts, from here on, the pool that the setup driver holds: the boot services' AllocatePool and
// FreePool are wrapped, a block counts from its allocation by code in the driver's image until
// anyone frees it. The driver is known when the firmware loads it, before its entry point runs.
// Once started, it is the same meter that a second call returns.
Result<DriverPoolUse*> StartPoolMeter();

// From the end of the POST wait on, the driver is refused any allocation that would bring what it
// holds more than `limit` bytes above what it held then.
EFI_STATUS LimitDriverPool(uint64_t limit);

}  // namespace board
