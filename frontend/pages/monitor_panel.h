#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

inline constexpr int kMonitorPanelWidth = 204;

// The hardware monitor of the advanced frame. While its page is shown it takes one reading a tick,
// and redraws itself after each round.
Layout BuildHardwareMonitorPanel(int height);

}  // namespace frontend
