#pragma once

#include "frontend/tree/layout_node.h"

namespace frontend {

// The ids of the roots of the two modes: `Screen(MainScreen::Dashboard)`.
enum class MainScreen { AdvancedFrame, Dashboard };

inline bool Is(const LayoutNode* page, MainScreen screen) {
  return page != nullptr && page->id == screen;
}

// Marks the values and texts of every page that has widgets as out of date; each catches up when
// it is shown. For after a change of many values at once, or of the language.
void RefreshFrontEndPages();

}  // namespace frontend
