/*
 * Lets an item be dragged among its siblings and turns the positions into a new child order. The
 * press frees the children from the layout and notes the item's slot in home_; Move shifts home_
 * along as neighbours are passed; Drop snaps the item there, sorts the children and hands them
 * back to the layout. Along and Across hide the axis, so the same arithmetic serves both
 * orientations.
 */
#include "gui/widgets/reorder_area.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gui {
namespace {

using platform::Point;

Point PositionOf(const CLayer& layer) { return {layer.GetX(), layer.GetY()}; }

// An item that is too large for its room stays at the start.
int KeptInside(int position, int length, int room, int margin) {
  // In a room of 200 with a margin of 10, an item of 50 wanted at 170 is held at 140.
  return std::max(std::min(position, room - margin - length), margin);
}

// By `key`, and where that is equal in the order of the children.
template <typename Key>
std::vector<CLayer*> SortedItems(const CLayer& area, Key key) {
  std::vector<CLayer*> items;
  for (CLayer& item : area.Children()) {
    if (!item.GetVisible()) continue;
    const auto before = [&key](const CLayer* a, const CLayer* b) { return key(*a) < key(*b); };
    // upper_bound places an item behind those with an equal key; lower_bound would reverse them.
    items.insert(std::upper_bound(items.begin(), items.end(), &item, before), &item);
  }
  return items;
}

}  // namespace

CReorderArea::CReorderArea(CLayer& parent, std::function<void()> on_dropped)
    : CView(parent),
      on_dropped_(std::move(on_dropped)),
      drag_({.move = [this](CLayer& item, Point wanted) { Move(item, wanted); },
             .drop = [this](CLayer* item) { Drop(item); }}) {
  GetLayer().SetRepaintFlag(false);
  GetLayer().SetPointerTarget(true);
}

int CReorderArea::Along(Point point) const {
  return rules_.axis == Axis::Vertical ? point.y : point.x;
}

// Swaps the coordinates, so on a vertical axis Along picks x.
int CReorderArea::Across(Point point) const { return Along({point.y, point.x}); }

int CReorderArea::Start(const CLayer& item) const { return Along(PositionOf(item)); }

int CReorderArea::Length(const CLayer& item) const {
  return Along({item.GetWidth(), item.GetHeight()});
}

std::vector<CLayer*> CReorderArea::GetItemsAlongAxis() const {
  return SortedItems(GetLayer(), [this](const CLayer& item) { return Start(item); });
}

void CReorderArea::OnPointerDown(const PointerInput& input) {
  CLayer* item = ChildDrag::PressedChild(GetLayer(), input);
  if (item == nullptr) return CView::OnPointerDown(input);
  // The layout rests until the release.
  for (CLayer& child : GetLayer().Children()) child.SetFreePosition(true);
  home_ = PositionOf(*item);
  // This changes the child order, which Drop later rebuilds from the positions.
  item->BringToFront();
  drag_.Begin(*item);
}

void CReorderArea::OnPointerUp(const PointerInput& input) {
  if (!IsDragging()) return CView::OnPointerUp(input);
  drag_.End();
}

void CReorderArea::Move(CLayer& item, Point wanted) {
  const CLayer& area = GetLayer();
  Point position{KeptInside(wanted.x, item.GetWidth(), area.GetWidth(), rules_.margin.x),
                 KeptInside(wanted.y, item.GetHeight(), area.GetHeight(), rules_.margin.y)};
  if (!rules_.moves_across) {
    position =
        rules_.axis == Axis::Vertical ? Point{home_.x, position.y} : Point{position.x, home_.y};
  }
  item.SetPosition(position.x, position.y);

  // One move of the pointer can pass several items, but only in one direction.
  const bool forward = Start(item) > Along(home_);
  // Stops once home_ has caught up with the item. Take two items of 40 at 0 and 40, the first
  // dragged to 20: they trade, and home_ becomes 40. Without this test the item would now sit on
  // the middle of the one at 0 and trade back, without end.
  while (forward == (Start(item) > Along(home_))) {
    CLayer* neighbour = FindPassedNeighbour(item);
    if (neighbour == nullptr) break;
    const Point vacated = std::exchange(home_, PositionOf(*neighbour));
    neighbour->SetPosition(vacated.x, vacated.y);
  }
}

CLayer* CReorderArea::FindPassedNeighbour(const CLayer& item) const {
  const int travel = Start(item) - Along(home_);
  // The item must have left its slot by half its own length, whatever the size of its neighbour.
  if (travel == 0 || std::abs(travel) < Length(item) / 2) return nullptr;
  const int sign = travel > 0 ? 1 : -1;
  // The first part is negative or zero for items behind the slot or level with it. The second
  // decides between items equally far along the axis.
  const auto distance = [&](const CLayer& other) {
    return std::pair(sign * (Start(other) - Along(home_)),
                     std::abs(Across(PositionOf(other)) - Across(home_)));
  };

  CLayer* nearest = nullptr;
  for (CLayer& other : GetLayer().Children()) {
    if (&other == &item || !other.GetVisible() || distance(other).first <= 0) continue;
    if (nearest == nullptr || distance(other) < distance(*nearest)) nearest = &other;
  }
  if (nearest == nullptr) return nullptr;
  // The edge that leads is the far one going forward and the start going backward. It has to reach
  // the neighbour's middle: an item of 40 at 25 leads with 65 and passes the middle, 60, of one at
  // 40.
  const int leading_edge = Start(item) + (travel > 0 ? Length(item) : 0);
  return sign * (leading_edge - Start(*nearest) - Length(*nearest) / 2) >= 0 ? nearest : nullptr;
}

void CReorderArea::Drop(CLayer* item) {
  CLayer& area = GetLayer();
  // Snapped first, because the sort below reads positions. Without an item the children still
  // return to the layout, but on_dropped_ is not called.
  if (item != nullptr) item->SetPosition(home_.x, home_.y);
  const auto reading_order = [](const CLayer& child) {
    return std::pair(child.GetY(), child.GetX());
  };
  area.ReorderChildren(rules_.moves_across ? SortedItems(area, reading_order)
                                           : GetItemsAlongAxis());
  // The order is settled and the children are released before Layout, so the callback finds them
  // in their new places.
  for (CLayer& child : area.Children()) child.SetFreePosition(false);
  area.Layout();
  if (item != nullptr) on_dropped_();
}

}  // namespace gui
