#pragma once

#include <cstdint>

namespace platform {

inline bool InterruptsEnabled() {
  constexpr uint64_t kInterruptFlag = 1 << 9;
  return (__builtin_ia32_readeflags_u64() & kInterruptFlag) != 0;
}

// Returns whether interrupts were enabled.
inline bool MaskInterrupts() {
  const bool were_enabled = InterruptsEnabled();
  asm volatile("cli" ::: "memory");
  return were_enabled;
}

inline void SetInterrupts(bool enabled) {
  if (enabled) {
    asm volatile("sti" ::: "memory");
  } else {
    asm volatile("cli" ::: "memory");
  }
}

}  // namespace platform
