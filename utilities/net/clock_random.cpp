#include "utilities/net/clock_random.h"

#include "base/services.h"

namespace utilities::net {

uint32_t ClockRandom32(const EFI_TIME& time) {
  const uint32_t clock = static_cast<uint32_t>(static_cast<uint8_t>(~time.Hour)) << 24 |
                         static_cast<uint32_t>(time.Day) << 16 |
                         static_cast<uint32_t>(time.Minute) << 8 | time.Second;
  return clock ^ (static_cast<uint32_t>(time.Year) << 7) ^ time.Nanosecond;
}

uint32_t ClockRandom32() {
  EFI_TIME time{};
  Runtime().GetTime(&time, nullptr);
  return ClockRandom32(time);
}

}  // namespace utilities::net
