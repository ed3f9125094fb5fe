#pragma once

#include "gui/widgets/widget.h"

namespace gui {

// A widget that shows its look: RefreshAppearance follows every change of hover, focus and state.
// It does not start to hover while it is disabled or hidden.
class CInteractiveWidget : public CWidget {
 public:
  using CWidget::CWidget;

  void SetState(WidgetState state) override;
  void OnPointerOver(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 protected:
  // Called once when the pointer has entered and once when it has left, after the refresh.
  virtual void OnHoverChanged(const PointerInput& /*input*/) {}
};

}  // namespace gui
