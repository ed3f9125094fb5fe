#include "gui/layouts/linear_layout.h"

#include "gui/scene/layer.h"

namespace gui {

void CLinearLayout::Layout(CLayer& owner) {
  int position = start_;
  for (CLayer& child : owner.Children()) {
    if (!child.GetVisible() || child.GetFreePosition()) continue;
    if (orientation_ == Axis::Vertical) {
      if (child.GetY() != position) child.SetY(position);
      position += child.GetHeight() + spacing_;
    } else {
      if (child.GetX() != position) child.SetX(position);
      position += child.GetWidth() + spacing_;
    }
  }
}

}  // namespace gui
