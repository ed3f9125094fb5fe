#pragma once

#include <cstdint>
#include <functional>

namespace gui {

// Ticks of the time-stamp counter a second, measured once over 1 ms stalls. Never 0.
uint64_t GetTscFrequency();

// The ticks a second from `measure`, which gives the ticks that one 1 ms stall took. Whatever else
// runs on the processor (an emulator's host, system management mode) can stretch a stall but
// never shorten it, so the shortest of a few is taken: one stretched stall would slow every timer.
uint64_t CalibrateTscFrequency(const std::function<uint64_t()>& measure);

// For counter readings, and for differences between two.
uint64_t TscToMilliseconds(uint64_t ticks);
uint64_t TscToNanoseconds(uint64_t ticks);

// The toolkit's clock.
uint64_t NowMilliseconds();

}  // namespace gui
