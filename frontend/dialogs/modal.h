#pragma once

#include "frontend/tree/layout_node.h"

namespace frontend {

// Shows the page and runs the GUI until one of its handlers calls ClosePage. The page stays on the
// screen. Hot keys other than the screen capture are off meanwhile.
void RunPopup(LayoutNode& page, LayoutNode* focus = nullptr);

// The same, and then shows the main page again.
void RunDialog(LayoutNode& page, LayoutNode* focus = nullptr);

}  // namespace frontend
