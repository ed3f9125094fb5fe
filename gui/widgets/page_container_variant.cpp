/*
 * Sends the focus round a page's children and moves the page between two points. HandleEvent
 * replaces the base's, so the navigation mode has no effect here. The callbacks of travel_ read
 * the points that SlideBetween stores, and leave the shared idle flag alone.
 */
#include "gui/widgets/page_container_variant.h"

#include "gui/input/focus_chain.h"
#include "gui/motion/interpolate.h"

namespace gui {

CPageContainerVariant::CPageContainerVariant(CLayer& parent)
    : CPageContainer(parent),
      travel_({.duration = kSlideMilliseconds},
              {.step = [this](double progress) { MoveTo(Interpolate(from_, to_, progress)); },
               .end = [this] { MoveTo(rest_); }}) {}

void CPageContainerVariant::SlideBetween(platform::Point from, platform::Point to,
                                         platform::Point rest) {
  // Stored before the start, as the first step already needs them.
  from_ = from;
  to_ = to;
  rest_ = rest;
  travel_.StartAnimation();
}

void CPageContainerVariant::MoveTo(platform::Point position) {
  GetLayer().SetPosition(position.x, position.y);
}

void CPageContainerVariant::HandleEvent(LayerEvent event) {
  switch (event) {
    case LayerEvent::Left:
    case LayerEvent::Up:
      return CycleFocus(Direction::Backward);
    case LayerEvent::Right:
    case LayerEvent::Down:
    case LayerEvent::Tab:
      return CycleFocus(Direction::Forward);
    case LayerEvent::FocusGained:
      RecordFocusPath();
      return GetLayer().UpdateSelection();
    default:
      return;
  }
}

void CPageContainerVariant::CycleFocus(Direction direction) {
  // With no focused child there is no place to go on from, and the key is dropped.
  if (GetLayer().GetFocusChild() == nullptr) return;
  GuiSetFocus(FindFocusableWrapping(GetLayer(), direction));
}

}  // namespace gui
