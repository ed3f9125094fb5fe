#include "gui/layouts/tree_layout.h"

#include <algorithm>

#include "gui/scene/layer.h"

namespace gui {

void CTreeLayout::Layout(CLayer& owner) {
  int y = start_;
  int bottom = start_;
  for (CLayer& child : owner.Children()) {
    if (!child.GetVisible()) continue;
    child.SetPosition(indent_ + kExpanderWidth, y);
    bottom = std::max(bottom, y + child.GetHeight());
    y += child.GetHeight() + spacing_;
  }
  extent_ = bottom == start_ ? 0 : bottom + start_;
}

}  // namespace gui
