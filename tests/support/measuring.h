#pragma once

// For the drivers of tests/qemu/drivers/ that measure what drawing costs.

#include <algorithm>

#include "base/services.h"
#include "platform/hardware/hardware.h"
#include "tests/support/post_task.h"
#include "uefi/graphics_output.h"

namespace tests {

inline EFI_GRAPHICS_OUTPUT_PROTOCOL& DisplayAt1024x768() {
  auto& output = *Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  for (uint32_t mode = 0; mode < output.Mode->MaxMode; ++mode) {
    const auto& info = *output.Mode->Info;
    if (info.HorizontalResolution == 1024 && info.VerticalResolution == 768) break;
    output.SetMode(&output, mode);
  }
  return output;
}

template <typename Work>
uint64_t Ticks(const Work& work) {
  const uint64_t start = platform::ReadTimeStampCounter();
  work();
  return platform::ReadTimeStampCounter() - start;
}

// The `costs` fixture reads these lines, and divides them by the one named "blt".
inline void SayTicks(const char* name, uint64_t ticks) { Say(u"ticks %a %ld", name, ticks); }

// The best of several runs, which leaves out cache filling and a busy host.
template <typename Work>
void TimeBestOf(const char* name, const Work& work) {
  uint64_t best = UINT64_MAX;
  for (int run = 0; run < 7; ++run) best = std::min(best, Ticks(work));
  SayTicks(name, best);
}

}  // namespace tests
