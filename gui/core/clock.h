#pragma once

#include <cstdint>

namespace gui {

// Ticks of the time-stamp counter a second, measured once over a 1 ms stall. Never 0.
uint64_t GetTscFrequency();

// For counter readings, and for differences between two.
uint64_t TscToMilliseconds(uint64_t ticks);
uint64_t TscToNanoseconds(uint64_t ticks);

// The toolkit's clock.
uint64_t NowMilliseconds();

}  // namespace gui
