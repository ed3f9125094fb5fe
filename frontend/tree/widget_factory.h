#pragma once

#include "frontend/tree/layout_node.h"

namespace frontend {

// Makes a widget of that type as the parent's last child, and returns the widget's layer.
gui::CLayer& CreateWidget(LayoutType type, gui::CLayer& parent);

}  // namespace frontend
