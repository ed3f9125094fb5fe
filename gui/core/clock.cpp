#include "gui/core/clock.h"

#include <algorithm>
#include <bit>

#include "base/resident.h"
#include "base/services.h"
#include "platform/hardware/hardware.h"

namespace gui {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr uint64_t kCalibrationMicroseconds = 1000;
constexpr int kCalibrationRounds = 8;

// A remainder of this many bits can be multiplied by 10^9 within 64 bits.
constexpr int kRemainderBits = 34;

struct TimeBase {
  TimeBase()
      : frequency(CalibrateTscFrequency([] {
          const uint64_t before = platform::ReadTimeStampCounter();
          Boot().Stall(kCalibrationMicroseconds);
          return platform::ReadTimeStampCounter() - before;
        })) {}

  uint64_t frequency;
};

uint64_t Convert(uint64_t ticks, uint64_t units_per_second) {
  const uint64_t frequency = GetTscFrequency();
  const uint64_t remainder = ticks % frequency;
  const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kRemainderBits);
  return ticks / frequency * units_per_second +
         (remainder >> shift) * units_per_second / (frequency >> shift);
}

}  // namespace

uint64_t CalibrateTscFrequency(const std::function<uint64_t()>& measure) {
  uint64_t shortest = UINT64_MAX;
  for (int round = 0; round < kCalibrationRounds; ++round) shortest = std::min(shortest, measure());
  return std::max<uint64_t>(shortest, 1) * kMillisecondsPerSecond;
}

uint64_t GetTscFrequency() { return Resident<TimeBase>().frequency; }

uint64_t TscToMilliseconds(uint64_t ticks) { return Convert(ticks, kMillisecondsPerSecond); }

uint64_t TscToNanoseconds(uint64_t ticks) { return Convert(ticks, kNanosecondsPerSecond); }

uint64_t NowMilliseconds() { return TscToMilliseconds(platform::ReadTimeStampCounter()); }

}  // namespace gui
