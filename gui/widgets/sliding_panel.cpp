#include "gui/widgets/sliding_panel.h"

#include "gui/core/application.h"
#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"
#include "gui/motion/interpolate.h"
#include "gui/widgets/navigation.h"

namespace gui {
namespace {

constexpr int kCornerSize = 20;

}  // namespace

CSlidingPanel::CSlidingPanel(CLayer& parent)
    : CWidget(parent),
      inner_(GetPaddedLayer().AddLayer()),
      animation_(
          {.duration = kSlideMilliseconds, .easing = EaseInCubic},
          {.step = [this](double eased) { OnSlideStep(eased); }, .end = [this] { OnSlideEnd(); }}) {
  inner_.SetVisible(false);
  inner_.SetLayout(layout_);
}

void CSlidingPanel::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const LayoutMetrics& metrics = GetStyle().metrics;
  if (metrics.orientation) {
    const auto scaled = metrics.orientation == Axis::Vertical ? ScaledY : ScaledX;
    layout_->SetOrientation(*metrics.orientation);
    layout_->SetStart(scaled(metrics.list_start));
    layout_->SetSpacing(scaled(metrics.list_spacing));
  }
  GetStyle().image[Look::Normal].DisplayOn(inner_);
  inner_.Layout();
}

// Children pass these two on with positions of their own, so the pointer itself is asked.
void CSlidingPanel::OnPointerOver(const PointerInput& /*input*/) {
  if (animation_.IsRunning() || shown_) return;
  const platform::Point pointer = GetGuiApplication().GetPointerPosition();
  const platform::Rect bounds = GetLayer().GetBounds();
  if (pointer.x >= bounds.right - kCornerSize && pointer.y <= bounds.top + kCornerSize) {
    StartSlide(true);
  }
}

void CSlidingPanel::OnPointerLeave(const PointerInput& /*input*/) {
  if (animation_.IsRunning() || !shown_) return;
  if (GetGuiApplication().GetPointerPosition().x < GetLayer().GetAbsoluteX()) StartSlide(false);
}

void CSlidingPanel::StartSlide(bool in) {
  shown_ = in;
  home_x_ = GetLayer().GetX();
  OnSlideStep(0);
  inner_.SetVisible(true);
  animation_.StartAnimation();
  for (CLayer& child : inner_.Children()) GuiAddFocusable(child, in);
}

void CSlidingPanel::OnSlideStep(double eased) {
  const int away = home_x_ + GetLayer().GetWidth();
  GetLayer().SetX(shown_ ? Interpolate(away, home_x_, eased) : Interpolate(home_x_, away, eased));
}

void CSlidingPanel::OnSlideEnd() {
  GetLayer().SetX(home_x_);
  if (shown_) return;
  GetLayer().SetVisible(false);
  inner_.SetVisible(false);
  GetFocusChain().EnsureFocus();
}

bool CSlidingPanel::OnAction(EngineAction action) {
  if (action != EngineAction::Up && action != EngineAction::Down) return false;
  CLayer* neighbour = FindFocusableBeside(
      GetLayer(), action == EngineAction::Up ? Direction::Backward : Direction::Forward);
  GuiSetFocus(neighbour);
  return neighbour != nullptr;
}

void CSlidingPanel::HandleEvent(LayerEvent event) {
  if (event == LayerEvent::FocusGained) return RecordFocusPath();
  if (event != LayerEvent::Up && event != LayerEvent::Down) return GetLayer().PostEvent(event);
  OnAction(event == LayerEvent::Up ? EngineAction::Up : EngineAction::Down);
}

void CSlidingPanel::OnWidthChanged() {
  CPanel::OnWidthChanged();
  inner_.SetWidth(GetPaddedLayer().GetWidth());
}

void CSlidingPanel::OnHeightChanged() {
  CPanel::OnHeightChanged();
  inner_.SetHeight(GetPaddedLayer().GetHeight());
}

void CSlidingPanel::OnRemoved() {
  CWidget::OnRemoved();
  animation_.Stop();
}

}  // namespace gui
