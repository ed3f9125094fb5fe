#pragma once

#include "gui/core/animation.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

enum class ToggleMotion : uint8_t {
  Slide,  // The new picture glides in from the right while the old one fades.
  Grow,   // The new picture widens from nothing.
};

// A picture that reports Commit for a click or Enter. Its owner answers with SetKnobImage and then
// AnimateToggle. The knob fills the widget, unless the owner places its layer otherwise.
class CToggleSwitch final : public CInteractiveWidget {
 public:
  static constexpr uint32_t kToggleMilliseconds = 400;

  explicit CToggleSwitch(CLayer& parent);

  CLayer& GetKnobLayer() const { return knob_; }
  // Holds the former picture while it fades.
  CLayer& GetBackLayer() const { return back_; }

  void SetMotion(ToggleMotion motion);
  void SetKnobImage(uint16_t id);
  // A toggle that is still running jumps to its end first.
  void AnimateToggle();

  void ApplyProperties(Properties properties) override;
  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  bool OnAction(EngineAction action) override { return ActivateOnEnter(action); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnRemoved() override;

 private:
  void EndToggle();
  void OnAnimationStep(double eased);
  void OnAnimationEnd();

  CLayer& knob_;
  CLayer& back_;
  CAnimation animation_;
  ToggleMotion motion_ = ToggleMotion::Slide;
  int resting_x_ = 0;
  int resting_width_ = 0;
};

}  // namespace gui
