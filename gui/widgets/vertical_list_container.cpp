#include "gui/widgets/vertical_list_container.h"

#include <algorithm>
#include <optional>

#include "gui/input/focus_chain.h"

namespace gui {
namespace {

bool HoldsOtherFocusable(const CLayer& layer, const CLayer& focus) {
  for (const CLayer& child : layer.Children()) {
    if (&child == &focus || !child.GetVisible()) continue;
    if ((child.GetFocusable() && child.GetDelegate() != nullptr) ||
        HoldsOtherFocusable(child, focus)) {
      return true;
    }
  }
  return false;
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CLayer& parent)
    : CListContainer(parent, Axis::Vertical, DragAxes::Vertical) {
  SetClassRecord(kClass);
  GetScrolledLayer().SetAutoHeight(true);
}

bool CVerticalListContainer::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Up:
      return !Step(Direction::Backward);
    case EngineAction::Down:
      Step(Direction::Forward);
      return true;
    case EngineAction::PageUp:
      PageUp();
      return true;
    case EngineAction::PageDown:
      PageDown();
      return true;
    case EngineAction::Home:
      SteerFocus(ScrollToEnd(ScrollEdge::Start));
      return true;
    case EngineAction::End:
      SteerFocus(ScrollToEnd(ScrollEdge::End));
      return true;
    case EngineAction::ShowEnd:
      // The containers then remember the last item, while the focus stays where it is.
      if (const Ref<CLayer> last = ScrollToEnd(ScrollEdge::End)) {
        steering_focus_ = true;
        last->FocusIn();
        if (GetFocusChain().GetCurrent() != last.get()) last->FocusOut();
        steering_focus_ = false;
      }
      return true;
    default:
      return false;
  }
}

// Returns whether there was a neighbour to step to.
bool CVerticalListContainer::Step(Direction direction) {
  if (GetLayer().GetFocusChild() == nullptr) return false;
  const ScrollEdge edge = direction == Direction::Forward ? ScrollEdge::End : ScrollEdge::Start;
  CLayer* neighbour = FindFocusableBeside(GetLayer(), direction);
  if (neighbour == nullptr) {
    SteerFocus(ScrollToEnd(edge));  // Shows the headings or notes beyond the last focusable item.
    return false;
  }
  RevealRow(*neighbour);
  SteerFocus(neighbour);
  return true;
}

// Returns the focusable layer that is nearest to that end.
CLayer* CVerticalListContainer::ScrollToEnd(ScrollEdge edge) {
  const CLayer& scrolled = GetScrolledLayer();
  const bool top = edge == ScrollEdge::Start;
  const CLayer* item = top ? scrolled.GetFirstChild() : scrolled.GetLastChild();
  while (item != nullptr && !item->GetVisible()) {
    item = top ? item->GetNextSibling() : item->GetPreviousSibling();
  }
  if (item == nullptr) return nullptr;
  if (scrolled.GetHeight() > GetPaddedLayer().GetHeight()) ScrollToEdge(*item, edge);
  return FindFocusableFromEdge(scrolled, top ? Direction::Forward : Direction::Backward);
}

// Both pages stop short so that an item which was cut by the edge comes wholly into view.
void CVerticalListContainer::PageUp() {
  const CLayer& scrolled = GetScrolledLayer();
  const platform::Rect view = GetLayer().GetBounds();
  if (scrolled.GetHeight() < view.Height()) return;

  const CLayer* cut = FindItemAcross(view.top);
  int page = cut != nullptr ? view.bottom - cut->GetBounds().bottom : 0;
  if (page <= 0) page = view.Height();
  ScrollTo({scrolled.GetX(), std::min(scrolled.GetY() + page, 0)});
  FocusFirstInView();
}

void CVerticalListContainer::PageDown() {
  const CLayer& scrolled = GetScrolledLayer();
  const platform::Rect view = GetLayer().GetBounds();

  const CLayer* cut = FindItemAcross(view.bottom);
  int page = cut != nullptr ? cut->GetAbsoluteY() - view.top : 0;
  if (page <= 0) page = view.Height();
  const int below = std::max(scrolled.GetBounds().bottom - view.bottom, 0);
  ScrollTo({scrolled.GetX(), scrolled.GetY() - std::min(page, below)});
  FocusFirstInView();
}

const CLayer* CVerticalListContainer::FindItemAcross(int screen_y) const {
  for (const CLayer& item : GetScrolledLayer().Children()) {
    const platform::Rect bounds = item.GetBounds();
    if (item.GetVisible() && bounds.top < screen_y && bounds.bottom > screen_y) return &item;
  }
  return nullptr;
}

void CVerticalListContainer::FocusFirstInView() {
  const platform::Rect view = GetLayer().GetBounds();
  for (CLayer& item : GetScrolledLayer().Children()) {
    if (!item.GetVisible() || item.GetAbsoluteY() < view.top) continue;
    if (item.GetBounds().bottom > view.bottom) return;
    CLayer* found = CLayer::FindNextFocusable(&item);
    if (found != nullptr && found->IsInside(item)) return SteerFocus(found);
  }
}

void CVerticalListContainer::RevealFocusNow() {
  const CLayer* focus = GetFocusChain().GetFocusAnchor();
  if (focus == nullptr) return;
  const CLayer& row = RowAround(*focus);
  if (const std::optional<ScrollEdge> edge = EdgeToReveal(row, *focus)) {
    ScrollIntoViewNow(GetScrolledLayer(), row, GetPaddedLayer(), GetScrollMargin(), *edge);
  }
}

void CVerticalListContainer::SteerFocus(CLayer* layer) {
  steering_focus_ = true;
  GuiSetFocus(layer);
  steering_focus_ = false;
}

int CVerticalListContainer::GetRoom() const {
  return GetPaddedLayer().GetHeight() - 2 * GetScrollMargin();
}

const CLayer& CVerticalListContainer::RowAround(const CLayer& focus) const {
  const CLayer& scrolled = GetScrolledLayer();
  if (!focus.IsInside(scrolled)) return focus;
  const CLayer* row = &focus;
  for (const CLayer* around = focus.GetParent(); around != nullptr && around != &scrolled;
       around = around->GetParent()) {
    // Around a second item, such as the other nodes of a tree's branch, it is no longer one row.
    if (HoldsOtherFocusable(*around, focus)) break;
    if (around->GetHeight() <= GetRoom()) row = around;
  }
  return *row;
}

// A row taller than the list, or a tree node with its branches, shows its top, where the node has
// its header, unless that is in view already.
std::optional<ScrollEdge> CVerticalListContainer::EdgeToReveal(const CLayer& row,
                                                               const CLayer& focus) const {
  if (row.GetHeight() > GetRoom() || HoldsOtherFocusable(row, focus)) {
    const platform::Rect view = GetPaddedLayer().GetBounds();
    const int top = row.GetAbsoluteY();
    if (row.IsInside(GetScrolledLayer()) && (top < view.top || top >= view.bottom)) {
      return ScrollEdge::Start;
    }
    return std::nullopt;
  }
  for (const ScrollEdge edge : {ScrollEdge::End, ScrollEdge::Start}) {
    if (IsBeyond(row, edge)) return edge;
  }
  return std::nullopt;
}

// Also for focus that came from elsewhere: a click, or a key that another container handled.
void CVerticalListContainer::RevealRow(const CLayer& focus) {
  const CLayer& row = RowAround(focus);
  if (const std::optional<ScrollEdge> edge = EdgeToReveal(row, focus)) ScrollToEdge(row, *edge);
}

void CVerticalListContainer::HandleEvent(LayerEvent event) {
  CLayer& layer = GetLayer();
  switch (event) {
    case LayerEvent::Reordered:
      RelinkAmongSiblings();
      layer.PostEvent(event);
      return layer.Invalidate();
    case LayerEvent::Up:
    case LayerEvent::Down:
    case LayerEvent::PageUp:
    case LayerEvent::PageDown:
    case LayerEvent::Home:
    case LayerEvent::End:
      OnAction(NavigationActionOf(event).value_or(EngineAction::None));
      return;
    case LayerEvent::RevealFocus:
      return RevealFocusNow();
    case LayerEvent::CollapseAll:
    case LayerEvent::ExpandAll:
      return GetScrolledLayer().BroadcastEvent(event);
    case LayerEvent::FocusGained:
      RecordFocusPath();
      // The focus itself: the child that the list remembers may be a whole tree around it.
      if (const CLayer* focus = GetFocusChain().GetCurrent();
          focus != nullptr && !steering_focus_) {
        RevealRow(*focus);
      }
      return layer.UpdateSelection();
    case LayerEvent::FocusLost:
      return;
    default:
      return layer.PostEvent(event);
  }
}

}  // namespace gui
