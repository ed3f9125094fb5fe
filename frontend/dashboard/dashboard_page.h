#pragma once

// What the blocks of the dashboard need of their page.

#include <functional>

#include "frontend/tree/layout_node.h"

namespace frontend {

// Null while the page lacks that node.
LayoutNode* DashboardPart(NodeId id);

// Null also while the page has no widgets.
template <typename Widget>
Widget* DashboardWidget(NodeId id) {
  const LayoutNode* node = DashboardPart(id);
  return node != nullptr ? node->WidgetAs<Widget>() : nullptr;
}

// For a handler that shows another page: the dashboard comes back with the focus where it was.
std::function<void()> FromDashboard(void (*handler)());

// Builds the tuning and boot priority blocks again, and gives one of their nodes the focus.
void RebuildShownChoicesColumn(NodeId focus);

}  // namespace frontend
