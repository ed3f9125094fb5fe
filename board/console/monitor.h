#pragma once

#include "uefi/types.h"

namespace board {

inline constexpr uint32_t kMonitorWidth = 1024;
inline constexpr uint32_t kMonitorHeight = 768;

// Gives a display without an EDID that of a monitor of this size.
EFI_STATUS StartMonitor();

}  // namespace board
