/*
 * Joins a scroller, a drag area and a linear layout to an order of ids. Bind hands the ids to the
 * children by position; after a drop, OnDropped derives the new order from where the items lie,
 * stores it and reports it. The laid_out_ listener calls FitStrip, which sizes the scrolled strip
 * to its items. Keys arrive as layer events or as actions, and those along the axis meet in
 * OnAction, which scrolls the target into view before focusing it.
 */
#include "gui/widgets/reorder_list.h"

#include <algorithm>

#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"

namespace gui {
namespace {

// The layer id of an item that stands for nothing: no 16-bit id equals it.
constexpr uint32_t kNoId = UINT32_MAX;

std::optional<uint16_t> OwnIdOf(const CLayer& item) {
  const CWidget* widget = WidgetOf(&item);
  return widget != nullptr ? widget->GetStyle().metrics.order_id : std::nullopt;
}

// An id of the item's own wins over the layer id, which Bind sets by position.
uint32_t IdOf(const CLayer& item) {
  const auto own = OwnIdOf(item);
  return own ? *own : item.GetId();
}

// The items' ids take, in the items' order, the places that they hold in `order`.
ItemOrder Rearranged(ItemOrder order, std::span<CLayer* const> items) {
  std::vector<size_t> places;
  ItemOrder ids;
  for (const CLayer* item : items) {
    const auto found = std::find(order.begin(), order.end(), IdOf(*item));
    if (found == order.end() || std::count(ids.begin(), ids.end(), *found) != 0) continue;
    places.push_back(found - order.begin());
    ids.push_back(*found);
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < ids.size(); ++i) order[places[i]] = ids[i];
  return order;
}

}  // namespace

// The area is built inside the scroller's layer, so scroller_ has to stay declared ahead of area_.
CReorderList::CReorderList(CLayer& parent)
    : CWidget(parent),
      scroller_(GetPaddedLayer().AddView<CListScroller>(DragAxes::Vertical)),
      area_(scroller_.GetScrolledLayer().AddView<CReorderArea>([this] { OnDropped(); })) {
  area_.GetLayer().SetLayout(layout_);
  area_.GetLayer().Subscribe(laid_out_, kLaidOut);
}

int CReorderList::ScaledAlong(int length) const {
  return IsVertical() ? ScaledY(length) : ScaledX(length);
}

void CReorderList::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const LayoutMetrics& metrics = GetStyle().metrics;
  axis_ = metrics.orientation.value_or(Axis::Vertical);
  const int start = ScaledAlong(metrics.list_start);
  layout_->SetOrientation(axis_);
  layout_->SetStart(start);
  layout_->SetSpacing(ScaledAlong(metrics.list_spacing));
  area_.SetRules({.axis = axis_, .margin = {start, start}});
  scroller_.SetAxes(IsVertical() ? DragAxes::Vertical : DragAxes::Horizontal);
  // The axis and the extra cross size may have changed without any change of the list's own size,
  // so both are worked out again.
  OnWidthChanged();
  OnHeightChanged();
}

void CReorderList::OnWidthChanged() {
  // The base sets the padded width afresh, so the extra size added below does not pile up over
  // repeated calls.
  CPanel::OnWidthChanged();
  CLayer& padded = GetPaddedLayer();
  if (IsVertical()) padded.SetWidth(padded.GetWidth() + GetStyle().metrics.extra_cross_size);
  scroller_.GetLayer().SetWidth(padded.GetWidth());
  // Comes after the scroller has its new width, which FitStrip reads for the cross size of a
  // vertical strip.
  area_.GetLayer().Layout();
}

void CReorderList::OnHeightChanged() {
  CPanel::OnHeightChanged();
  CLayer& padded = GetPaddedLayer();
  if (!IsVertical()) padded.SetHeight(padded.GetHeight() + GetStyle().metrics.extra_cross_size);
  scroller_.GetLayer().SetHeight(padded.GetHeight());
  area_.GetLayer().Layout();
}

// The strip is as long as its items, with the start's length after them.
void CReorderList::FitStrip() {
  // A dragged item would count with its passing position and could stretch or shrink the strip
  // under the pointer.
  if (area_.IsDragging()) return;
  CLayer& area = area_.GetLayer();
  int end = 0;
  for (const CLayer& item : area.Children()) {
    if (!item.GetVisible()) continue;
    end = std::max(end,
                   IsVertical() ? item.GetY() + item.GetHeight() : item.GetX() + item.GetWidth());
  }
  // Items that end at 300 with a scaled start of 10 make a strip of 310. With no visible item the
  // length stays 0.
  if (end > 0) end += ScaledAlong(GetStyle().metrics.list_start);
  const int width = IsVertical() ? scroller_.GetLayer().GetWidth() : end;
  const int height = IsVertical() ? end : scroller_.GetLayer().GetHeight();
  // If the resizing below lays the area out again, the next pass finds equal sizes and ends here.
  if (width == area.GetWidth() && height == area.GetHeight()) return;
  area.SetSize(width, height);
  scroller_.GetScrolledLayer().SetSize(width, height);
}

void CReorderList::ResetScroll() {
  // Both movements are stopped first, or they could carry the strip away from the start again.
  StopSlide();
  scroller_.StopGliding();
  area_.GetLayer().Layout();
  scroller_.GetScrolledLayer().SetPosition(0, 0);
}

void CReorderList::Bind(ItemValue value) {
  if (area_.IsDragging()) return;  // The children are out of order until the release.
  CWidget::Bind(std::move(value));
  const ItemOrder* order = GetValue().AsOrder();
  if (order == nullptr) return;
  size_t position = 0;
  for (CLayer& item : area_.GetLayer().Children()) {
    // Hidden children use up a position too. With the ids 4 and 7 and three children, the third
    // gets kNoId and is passed over in Rearranged unless it has an id of its own.
    item.SetId(position < order->size() ? (*order)[position] : kNoId);
    ++position;
  }
}

void CReorderList::OnDropped() {
  const std::vector<CLayer*> items = area_.GetItemsAlongAxis();
  // The focus chain follows the new order even when no ItemOrder is bound.
  GetFocusChain().ReorderRun(items);
  const ItemOrder* order = GetValue().AsOrder();
  if (order == nullptr) return;
  // The base's Bind stores the order and leaves the layer ids alone. The children have taken their
  // ids along, and the override would number them again by position.
  CWidget::Bind(Rearranged(*order, items));
  Report(ItemEventCode::Commit, GetValue());
}

bool CReorderList::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Up:
      return Step(Direction::Backward);
    case EngineAction::Right:
    case EngineAction::Down:
      return Step(Direction::Forward);
    case EngineAction::Home:
      return RevealAndFocus(GetFocusChain().Query(FocusQuery::FirstEnabled));
    case EngineAction::End:
      return RevealAndFocus(GetFocusChain().Query(FocusQuery::LastEnabled));
    default:
      return false;
  }
}

bool CReorderList::Step(Direction direction) {
  if (!RevealAndFocus(FindFocusableBeside(GetLayer(), direction))) {
    // At the end of the list the parent gets the key as Up or Down on either axis, so Right on the
    // last item of a horizontal list goes up as Down. The action counts as taken all the same.
    GetLayer().PostEvent(direction == Direction::Forward ? LayerEvent::Down : LayerEvent::Up);
  }
  return true;
}

bool CReorderList::Reveal(const CLayer& item, bool at_once) {
  const platform::Rect bounds = item.GetBounds();
  const platform::Rect view = scroller_.GetLayer().GetBounds();
  const bool before = IsVertical() ? bounds.top < view.top : bounds.left < view.left;
  const bool after = IsVertical() ? bounds.bottom > view.bottom : bounds.right > view.right;
  // An item from 380 to 420 in a view from 100 to 400 is brought to the end edge. One that sticks
  // out on both sides counts as before and shows its start. Layers outside the area are not
  // scrolled to.
  if (!(before || after) || !item.IsInside(area_.GetLayer())) return false;
  const int margin = ScaledAlong(GetStyle().metrics.list_spacing);
  const ScrollEdge edge = before ? ScrollEdge::Start : ScrollEdge::End;
  // A glide still under way would work against the new scroll.
  scroller_.StopGliding();
  if (at_once) {
    ScrollIntoViewNow(scroller_.GetScrolledLayer(), item, scroller_.GetLayer(), margin, edge,
                      axis_);
  } else {
    ScrollIntoView(scroller_.GetScrolledLayer(), item, scroller_.GetLayer(), margin, axis_, edge);
  }
  return true;
}

bool CReorderList::RevealAndFocus(CLayer* item) {
  if (item == nullptr) return false;
  // The result is ignored, since an item already in view needs the focus just the same.
  Reveal(*item, false);
  GuiSetFocus(item);
  return true;
}

void CReorderList::HandleEvent(LayerEvent event) {
  if (event == LayerEvent::FocusGained) return RecordFocusPath();
  if (event == LayerEvent::RevealFocus) {
    const CLayer* focus = GetFocusChain().GetFocusAnchor();
    // During a drag the strip stays where it is, so the item does not slip away from the pointer.
    if (focus != nullptr && !area_.IsDragging()) Reveal(*focus, true);
    return;
  }
  if (event == LayerEvent::FocusLost) return;
  const auto action = NavigationActionOf(event);
  const bool sideways = event == LayerEvent::Left || event == LayerEvent::Right;
  // Keys across the axis belong to the parent: Left and Right for a vertical list, Up and Down for
  // a horizontal one. Tab goes up from both.
  if (!action || event == LayerEvent::Tab || sideways == IsVertical()) {
    return GetLayer().PostEvent(event);
  }
  OnAction(*action);
}

}  // namespace gui
