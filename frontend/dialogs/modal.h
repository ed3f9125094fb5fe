#pragma once

#include <cstdint>

#include "frontend/tree/layout_node.h"

namespace frontend {

// What a pop-up does with the keys and pointer clicks that were waiting when it was drawn. A
// question whose answer cannot be taken back drops them, so that only what the user typed or
// clicked while it was on the screen answers it.
enum class EarlyInput : uint8_t { Kept, Dropped };

// Shows the page and runs the GUI until one of its handlers calls ClosePage. The page stays on the
// screen. Hot keys other than the screen capture are off meanwhile.
void RunPopup(LayoutNode& page, LayoutNode* focus = nullptr, EarlyInput early = EarlyInput::Kept);

// The same, and then shows the main page again.
void RunDialog(LayoutNode& page, LayoutNode* focus = nullptr, EarlyInput early = EarlyInput::Kept);

}  // namespace frontend
