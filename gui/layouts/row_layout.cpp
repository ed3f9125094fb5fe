#include "gui/layouts/row_layout.h"

#include <algorithm>

#include "gui/scene/layer.h"

namespace gui {
namespace {

using platform::Point;
using platform::Rect;

constexpr int kEndMargin = 10;
constexpr int kEndSpacing = 15;

Rect FrameOf(const CLayer& layer) {
  return Rect::At(layer.GetX(), layer.GetY(), layer.GetWidth(), layer.GetHeight());
}

}  // namespace

void CRowLayout::Layout(CLayer& owner) {
  const bool forward = flow_ == Flow::FromStart;
  CLayer* const first = forward ? owner.GetFirstChild() : owner.GetLastChild();
  const auto next = forward ? &CLayer::GetNextSibling : &CLayer::GetPreviousSibling;

  obstacles_.clear();
  for (const CLayer* child = first; child != nullptr; child = (child->*next)()) {
    if (child->GetFreePosition()) obstacles_.push_back(FrameOf(*child));
  }
  for (CLayer* child = first; child != nullptr; child = (child->*next)()) {
    if (child->GetFreePosition()) continue;
    const Point place = FindPlace(owner, child->GetWidth(), child->GetHeight());
    child->SetPosition(place.x, place.y);
    obstacles_.push_back(FrameOf(*child));
  }
  const int extent = MeasureHeight(owner);
  if (std::exchange(extent_, extent) != extent && observer_) observer_();
}

// Every step clears the obstacle that it met, sideways or downward, so the scan ends. A child that
// is wider than the owner comes to stand at the start of a row of its own.
Point CRowLayout::FindPlace(const CLayer& owner, int width, int height) const {
  const bool forward = flow_ == Flow::FromStart;
  const Point spacing{std::max(spacing_.x, 0), std::max(spacing_.y, 0)};
  Point place =
      forward ? start_ : Point{owner.GetWidth() - kEndMargin - width, owner.GetHeight() - height};
  while (const Rect* obstacle = FindOverlap(Rect::At(place.x, place.y, width, height))) {
    place.x = forward ? obstacle->right + spacing.x : obstacle->left - kEndSpacing - width;
    const bool fits = forward ? place.x + width <= owner.GetWidth() : place.x >= 0;
    if (!fits) place = {start_.x, obstacle->bottom + spacing.y};
  }
  return place;
}

const Rect* CRowLayout::FindOverlap(const Rect& candidate) const {
  for (const Rect& obstacle : obstacles_) {
    if (obstacle.Intersects(candidate)) return &obstacle;
  }
  return nullptr;
}

int CRowLayout::MeasureHeight(const CLayer& owner) const {
  const CLayer* first = owner.GetFirstChild();
  if (first == nullptr) return 0;
  int top = first->GetY();
  int bottom = top;
  for (const CLayer& child : owner.Children()) {
    if (!child.GetVisible()) break;
    top = std::min(top, child.GetY());
    bottom = std::max(bottom, child.GetY() + child.GetHeight());
  }
  return bottom == top ? 0 : bottom - top + 2 * start_.y;
}

}  // namespace gui
