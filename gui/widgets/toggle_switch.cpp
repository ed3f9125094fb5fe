/*
 * Swaps one picture for another by animating two stacked layers: the knob shows the current
 * picture, the back layer the former one. SetKnobImage hands the old picture to the back, then
 * AnimateToggle records where the knob rests and runs OnAnimationStep from 0 to 1. EndToggle
 * finishes a running toggle at once, which puts the knob back at rest.
 */
#include "gui/widgets/toggle_switch.h"

#include "gui/motion/interpolate.h"

namespace gui {

CToggleSwitch::CToggleSwitch(CLayer& parent)
    : CInteractiveWidget(parent),
      knob_(GetPaddedLayer().AddLayer()),
      back_(GetPaddedLayer().AddLayer()),
      animation_({.duration = kToggleMilliseconds},
                 {.step = [this](double eased) { OnAnimationStep(eased); },
                  .end = [this] { OnAnimationEnd(); }}) {}

void CToggleSwitch::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  GetStyle().image[Look::Normal].DisplayOn(knob_);
  GetStyle().image[Look::Normal].ShowOn(back_);
}

void CToggleSwitch::SetMotion(ToggleMotion motion) {
  // Ends under the old motion, because Slide's last step restores the knob's x and Grow's its
  // width.
  EndToggle();
  motion_ = motion;
}

void CToggleSwitch::SetKnobImage(uint16_t id) {
  LookImage& image = GetStyle().image[Look::Normal];
  if (id == image.id) return;
  // Must come before the id changes, as both layers draw from this one record.
  image.ShowOn(back_);
  image.id = id;
  image.DisplayOn(knob_);
}

void CToggleSwitch::AnimateToggle() {
  EndToggle();
  resting_x_ = knob_.GetX();
  resting_width_ = knob_.GetWidth();
  back_.SetImageVisible(true);
  OnAnimationStep(0);
  animation_.StartAnimation();
}

void CToggleSwitch::EndToggle() {
  if (!animation_.IsRunning()) return;
  animation_.Stop();
  OnAnimationEnd();
}

void CToggleSwitch::OnAnimationStep(double eased) {
  if (motion_ == ToggleMotion::Slide) {
    back_.SetAlpha(static_cast<uint8_t>(Interpolate(platform::kOpaque, 0, eased)));
    // With a resting x of 0 and width of 40, a quarter of the way puts the knob at 30.
    knob_.SetX(Interpolate(resting_x_ + resting_width_, resting_x_, eased));
  } else {
    back_.SetAlpha(0);
    knob_.SetWidth(Interpolate(0, resting_width_, eased));
  }
}

void CToggleSwitch::OnAnimationEnd() {
  OnAnimationStep(1);
  back_.SetImageVisible(false);
}

void CToggleSwitch::Activate() {
  if (HasItem()) Report(ItemEventCode::Commit);
}

void CToggleSwitch::RefreshAppearance() {
  CWidget::RefreshAppearance();
  GetStyle().image[Look::Normal].ShowOn(knob_);
}

void CToggleSwitch::OnClick(const PointerInput& /*input*/) {
  if (IsEnabled()) Activate();
}

void CToggleSwitch::OnWidthChanged() {
  CPanel::OnWidthChanged();
  // Comes before the new width, which Grow's last step would otherwise overwrite.
  EndToggle();
  knob_.SetWidth(GetInnerWidth());
  back_.SetWidth(GetInnerWidth());
}

void CToggleSwitch::OnHeightChanged() {
  CPanel::OnHeightChanged();
  knob_.SetHeight(GetInnerHeight());
  back_.SetHeight(GetInnerHeight());
}

void CToggleSwitch::OnRemoved() {
  CWidget::OnRemoved();
  animation_.Stop();
}

}  // namespace gui
