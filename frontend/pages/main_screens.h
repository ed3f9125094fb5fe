#pragma once

#include "frontend/tree/layout_node.h"

namespace frontend {

// The ids of the roots of the two modes: `Screen(MainScreen::Dashboard)`.
enum class MainScreen { AdvancedFrame, Dashboard };

inline bool Is(const LayoutNode* page, MainScreen screen) {
  return page != nullptr && page->id == screen;
}

}  // namespace frontend
