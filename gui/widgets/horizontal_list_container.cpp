#include "gui/widgets/horizontal_list_container.h"

#include "gui/input/focus_chain.h"

namespace gui {

CHorizontalListContainer::CHorizontalListContainer(CLayer& parent)
    : CListContainer(parent, Axis::Horizontal, DragAxes::Both) {
  SetClassRecord(kClass);
  GetScrolledLayer().SetAutoWidth(true);
  GetScrolledLayer().SetAutoHeight(true);
}

void CHorizontalListContainer::ApplyProperties(Properties properties) {
  CListContainer::ApplyProperties(properties);
  if (const auto* property = FindProperty(properties, PropertyId::ActivateItemOnFocus)) {
    activates_on_focus_ = property->AsFlag();
  }
  if (const auto* property = FindProperty(properties, PropertyId::NoWrap)) {
    wraps_ = !property->AsFlag();
  }
}

bool CHorizontalListContainer::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Up:
      return Step(Direction::Backward);
    case EngineAction::Right:
    case EngineAction::Down:
      return Step(Direction::Forward);
    case EngineAction::Home:
      return FocusFirst();
    case EngineAction::End:
      return FocusLast();
    default:
      return false;
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  Ref<CLayer> target = FindFocusableBeside(GetLayer(), direction);
  const bool wrapped = !target;
  if (wrapped && wraps_) target = FindFocusableFromEdge(GetScrolledLayer(), direction);
  if (!target) {
    if (!wraps_ && direction == Direction::Backward) GetLayer().PostEvent(LayerEvent::Left);
    return false;
  }

  const bool rightward = (direction == Direction::Forward) != wrapped;
  Reveal(*target, rightward ? ScrollEdge::End : ScrollEdge::Start);
  SteerFocus(target.get());
  if (activates_on_focus_) target->OnAction(EngineAction::Enter);
  return true;
}

bool CHorizontalListContainer::FocusFirst() {
  CLayer* first = GetFocusChain().Query(FocusQuery::FirstEnabled);
  if (first == nullptr) return false;
  SteerFocus(first);
  if (const CLayer* item = GetScrolledLayer().GetFirstChild()) Reveal(*item, ScrollEdge::Start);
  return true;
}

bool CHorizontalListContainer::FocusLast() {
  const Ref<CLayer> last = GetFocusChain().Query(FocusQuery::LastEnabled);
  if (!last) return false;
  SteerFocus(last.get());
  Reveal(*last, ScrollEdge::End);
  return true;
}

void CHorizontalListContainer::SteerFocus(CLayer* layer) {
  steering_focus_ = true;
  GuiSetFocus(layer);
  steering_focus_ = false;
}

// The whole item, which may hold the focus in a part of it, unless it is wider than the list.
void CHorizontalListContainer::RevealFocusedItem() {
  const CLayer* focus = GetFocusChain().GetCurrent();
  const CLayer& strip = GetScrolledLayer();
  if (focus == nullptr || focus == &strip || !focus->IsInside(strip)) return;
  const CLayer* item = focus;
  while (item->GetParent() != &strip) item = item->GetParent();
  if (item->GetWidth() > GetPaddedLayer().GetWidth() - 2 * GetScrollMargin()) item = focus;
  for (const ScrollEdge edge : {ScrollEdge::End, ScrollEdge::Start}) {
    if (IsBeyond(*item, edge)) return ScrollToEdge(*item, edge);
  }
}

void CHorizontalListContainer::HandleEvent(LayerEvent event) {
  if (event == LayerEvent::Left || event == LayerEvent::Right) {
    Step(event == LayerEvent::Left ? Direction::Backward : Direction::Forward);
  } else if (event == LayerEvent::FocusGained) {
    RecordFocusPath();
    if (!steering_focus_) RevealFocusedItem();
    GetLayer().UpdateSelection();
  } else {
    GetLayer().PostEvent(event);
  }
}

}  // namespace gui
