#include "gui/layouts/wrap_layout.h"

#include <algorithm>
#include <utility>

#include "gui/scene/layer.h"

namespace gui {

void CWrapLayout::Layout(CLayer& owner) {
  platform::Point at = start_;
  int row_height = 0;
  for (CLayer& child : owner.Children()) {
    if (!child.GetVisible() || child.GetFreePosition()) continue;
    if (at.x != start_.x && owner.GetWidth() < at.x + child.GetWidth() + spacing_.x) {
      at = {start_.x, at.y + std::exchange(row_height, 0) + spacing_.y};
    }
    child.SetPosition(at.x, at.y);
    row_height = std::max(row_height, child.GetHeight());
    at.x += child.GetWidth() + spacing_.x;
  }
}

}  // namespace gui
