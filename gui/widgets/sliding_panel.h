#pragma once

#include "gui/core/animation.h"
#include "gui/layouts/linear_layout.h"
#include "gui/widgets/widget.h"

namespace gui {

// Its children slide in from the right when the pointer touches its top right corner, and out again
// when the pointer leaves it to the left. The panel is hidden then, until its owner shows it again.
class CSlidingPanel final : public CWidget {
 public:
  static constexpr uint32_t kSlideMilliseconds = 700;

  explicit CSlidingPanel(CLayer& parent);

  // It has slid in, or is sliding in.
  bool IsShown() const { return shown_; }

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &inner_; }

  void OnPointerOver(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void HandleEvent(LayerEvent event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnRemoved() override;

 private:
  void StartSlide(bool in);
  void OnSlideStep(double eased);
  void OnSlideEnd();

  CLayer& inner_;
  Ref<CLinearLayout> layout_ = MakeRef<CLinearLayout>(Axis::Horizontal);
  CAnimation animation_;
  int home_x_ = 0;
  bool shown_ = false;
};

}  // namespace gui
