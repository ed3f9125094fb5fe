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
  // An OnAction: Enter activates the widget, and the navigation keys go to its container.
  bool ActivateOnEnter(EngineAction action);

  // For an OnHoverChanged: lets the container know that the pointer is, or was, inside it.
  void PassHoverToParent(const PointerInput& input);

  // Called once when the pointer has entered and once when it has left, after the refresh.
  virtual void OnHoverChanged(const PointerInput& /*input*/) {}
};

}  // namespace gui
