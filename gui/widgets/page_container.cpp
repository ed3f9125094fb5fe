/*
 * Decides where keys and actions go in a container of focusable children, and slides a page in or
 * fades it out. An action tries the focus chain first and is reported as an item event if that
 * does not take it. A layer event is judged by mode_: it moves the focus, goes up to the parent or
 * is dropped. Slides share one animation, whose callbacks read slide_kind_ and home_, so
 * StartSlide sets both before the first step. The shared idle flag is lowered when a slide starts
 * and raised when it ends or the page is removed.
 */
#include "gui/widgets/page_container.h"

#include "base/resident.h"
#include "gui/input/focus_chain.h"
#include "gui/motion/interpolate.h"
#include "gui/scene/root_view.h"

namespace gui {
namespace {

struct PageSlideState {
  bool idle = true;
};

// A value past the last enumerator, such as 9, becomes Row. Without the property the mode stays as
// it was, at first PassOnAtEnd.
NavigationMode ModeOf(const PropertyRecord& property) {
  const auto mode = property.AsEnum<NavigationMode>();
  return mode > NavigationMode::Transparent ? NavigationMode::Row : mode;
}

// Returns whether the chain has either entry.
bool FocusEntry(FocusQuery wanted, FocusQuery otherwise) {
  CLayer* layer = GetFocusChain().Query(wanted);
  // The second query makes the keys go round: past the last entry the first query finds nothing,
  // and the opposite end takes over.
  if (layer == nullptr) layer = GetFocusChain().Query(otherwise);
  if (layer != nullptr) GuiSetFocus(layer);
  return layer != nullptr;
}

}  // namespace

bool PageSlideIdle() { return Resident<PageSlideState>().idle; }

void SetPageSlideIdle(bool idle) { Resident<PageSlideState>().idle = idle; }

CPageContainer::CPageContainer(CLayer& parent)
    : CWidget(parent),
      page_slide_(
          {.duration = kSlideMilliseconds, .easing = EaseInCubic},
          {.step = [this](double eased) { OnSlideStep(eased); }, .end = [this] { OnSlideEnd(); }}) {
  SetClassRecord(kClass);
}

void CPageContainer::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  if (const auto* mode = FindProperty(properties, PropertyId::NavigationMode))
    mode_ = ModeOf(*mode);
  if (const auto* period = FindProperty(properties, PropertyId::TickPeriod)) {
    tick_ = GetTimerManager().AddTimer([this] { OnTick(); }, period->AsByte());
  }
  // The mere presence of the property turns clipping on; its value is not read.
  if (FindProperty(properties, PropertyId::Clip) != nullptr) GetLayer().SetClip(true);
}

void CPageContainer::OnTick() { Report(ItemEventCode::Tick); }

void CPageContainer::OnRemoved() {
  CWidget::OnRemoved();
  tick_.Cancel();
  // Tested before Stop, while the animation still counts as running. Without a slide of its own
  // the page leaves the flag alone, since an open drop-down list may be holding it.
  if (page_slide_.IsRunning()) SetPageSlideIdle(true);
  page_slide_.Stop();
}

bool CPageContainer::OnAction(EngineAction action) {
  if (MoveAlongFocusChain(action)) return true;
  ItemEvent event{.code = KeyEventCode(action)};
  Report(event);
  return event.handled;
}

bool CPageContainer::MoveAlongFocusChain(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Up:
      return FocusEntry(FocusQuery::EarlierEnabled, FocusQuery::Last);
    case EngineAction::Right:
    case EngineAction::Down:
    case EngineAction::Tab:
      return FocusEntry(FocusQuery::LaterEnabled, FocusQuery::First);
    case EngineAction::Home:
      GuiFocusFirst();
      return true;
    case EngineAction::End:
      return FocusLast();
    default:
      return false;
  }
}

bool CPageContainer::FocusLast() {
  CLayer* last = GetFocusChain().Query(FocusQuery::LastEnabled);
  if (last == nullptr) return false;
  GuiSetFocus(last);
  // A list around it scrolls to its end. Another page would only start all this again.
  for (CLayer* layer = last->GetParent(); layer != nullptr; layer = layer->GetParent()) {
    if (ViewOf<CPageContainer>(layer) != nullptr || layer->OnAction(EngineAction::End)) break;
  }
  return true;
}

void CPageContainer::HandleEvent(LayerEvent event) {
  CLayer& layer = GetLayer();
  if (layer.GetParent() == nullptr) return;
  // Handled before the switch, so a transparent container does not even record the focus path.
  if (mode_ == NavigationMode::Transparent) return layer.PostEvent(event);

  switch (event) {
    case LayerEvent::Left:
      return MoveFocus(event, Direction::Backward);
    case LayerEvent::Right:
      return MoveFocus(event, Direction::Forward);
    case LayerEvent::Up:
      return HandleVerticalKey(event, Direction::Backward);
    case LayerEvent::Down:
      return HandleVerticalKey(event, Direction::Forward);
    case LayerEvent::Tab:
      if (mode_ != NavigationMode::Row) return layer.PostEvent(event);
      return GuiSetFocus(FindFocusableWrapping(layer, Direction::Forward));
    case LayerEvent::FocusGained:
      RecordFocusPath();
      if (mode_ != NavigationMode::Row) layer.UpdateSelection();
      return;
    case LayerEvent::Repaint:
      layer.Invalidate();
      return layer.PostEvent(event);
    default:
      return;
  }
}

void CPageContainer::HandleVerticalKey(LayerEvent key, Direction direction) {
  if (mode_ == NavigationMode::Wrap || mode_ == NavigationMode::PassOnAtEnd) {
    return MoveFocus(key, direction);
  }
  // Up in RowPassingUp goes to the parent, but Up in RowPassingDown matches neither test and is
  // dropped. Row and ClosedRow drop both vertical keys here.
  const NavigationMode passing_this_key =
      key == LayerEvent::Up ? NavigationMode::RowPassingUp : NavigationMode::RowPassingDown;
  if (mode_ == passing_this_key || mode_ == NavigationMode::RowPassingBoth) {
    GetLayer().PostEvent(key);
  }
}

void CPageContainer::MoveFocus(LayerEvent key, Direction direction) {
  CLayer& layer = GetLayer();
  if (CLayer* neighbour = FindFocusableBeside(layer, direction)) return GuiSetFocus(neighbour);
  if (mode_ == NavigationMode::Row) return layer.PostEvent(key);

  const bool stops = mode_ == NavigationMode::PassOnAtEnd || mode_ == NavigationMode::ClosedRow;
  // Reached when no neighbour is left on that side. Wrap and the three RowPassing modes go round
  // at any depth. PassOnAtEnd and ClosedRow do so just under the root; deeper down the first posts
  // the key and the second leaves the focus where it is.
  if (!stops || layer.FindAncestorWithDelegate() == &GetRootView().GetLayer()) {
    return GuiSetFocus(FindFocusableFromEdge(layer, direction));
  }
  if (mode_ == NavigationMode::PassOnAtEnd) layer.PostEvent(key);
}

void CPageContainer::StartSlide(PageSlide slide) {
  CLayer& layer = GetLayer();
  // Taken once, because a later call can come while the page is still off to the right, and that
  // passing position would become its home.
  if (!home_) home_ = {layer.GetX(), layer.GetY()};
  if (page_slide_.IsRunning()) {  // Cut short, it would leave the page faint or out of place.
    layer.SetAlpha(platform::kOpaque);
    layer.SetPosition(home_->x, home_->y);
  }
  slide_kind_ = slide;
  // SlideIn leaves the visibility as it is, so a page hidden by an earlier fade has to be shown by
  // its owner.
  if (slide == PageSlide::FadeOut) layer.SetVisible(true);
  // Puts the page in its starting state before the animation's own first step, so it is not seen
  // at home first.
  OnSlideStep(0);
  page_slide_.StartAnimation();
  SetPageSlideIdle(false);
}

void CPageContainer::EndSlide() {
  // slide_kind_ outlives its slide. Without this test, a call after a finished FadeOut would hide
  // a page that has been shown again since.
  if (!page_slide_.IsRunning()) return;
  page_slide_.Stop();
  OnSlideEnd();
}

void CPageContainer::OnSlideStep(double eased) {
  CLayer& layer = GetLayer();
  if (slide_kind_ == PageSlide::FadeOut) {
    layer.SetAlpha(static_cast<uint8_t>(Interpolate(platform::kOpaque, 0, eased)));
  } else if (home_) {
    // With home at 0 and a width of 800, the page starts at 800, stands at 600 for an eased value
    // of 0.25 and ends at 0.
    layer.SetPosition(Interpolate(home_->x + layer.GetWidth(), home_->x, eased), home_->y);
  }
}

void CPageContainer::OnSlideEnd() {
  if (slide_kind_ == PageSlide::FadeOut) {
    // Hidden before the alpha is restored, so the faded page does not come back into sight, yet is
    // opaque when next shown.
    GetLayer().SetVisible(false);
    GetLayer().SetAlpha(platform::kOpaque);
  } else {
    // Lands exactly on home, also when EndSlide cuts the animation short.
    OnSlideStep(1);
  }
  SetPageSlideIdle(true);
}

}  // namespace gui
