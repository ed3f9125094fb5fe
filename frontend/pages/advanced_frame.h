#pragma once

// The screen of advanced mode: the bars, the tabs, the holder of the engine's pages, the help line
// and the hardware monitor.

#include "frontend/tree/layout_node.h"

namespace frontend {

// The size of an engine page.
inline constexpr int kPageHolderWidth = 780;
inline constexpr int kPageHolderHeight = 484;

// Builds the frame for this run of setup.
void AdvancedModeFrame();
// Null until then.
LayoutNode* AdvancedFrame();

// Shows the frame with the focus that it had before the dashboard was shown.
void ReturnToAdvancedFrame();
// F7.
void HotKeyToggleMode();

}  // namespace frontend
