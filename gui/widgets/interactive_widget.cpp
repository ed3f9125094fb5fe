#include "gui/widgets/interactive_widget.h"

namespace gui {

void CInteractiveWidget::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshAppearance();
}

void CInteractiveWidget::OnPointerOver(const PointerInput& input) {
  if (!IsEnabled() || IsHovered()) return;
  CWidget::OnPointerOver(input);
  RefreshAppearance();
  OnHoverChanged(input);
}

void CInteractiveWidget::OnPointerLeave(const PointerInput& input) {
  // A widget that was disabled under the pointer still has its hover to give up.
  if (!IsEnabled() && !IsHovered()) return;
  CWidget::OnPointerLeave(input);
  RefreshAppearance();
  OnHoverChanged(input);
}

bool CInteractiveWidget::ActivateOnEnter(EngineAction action) {
  if (action != EngineAction::Enter) return CWidget::OnAction(action);
  if (IsEnabled()) Activate();
  return true;
}

void CInteractiveWidget::PassHoverToParent(const PointerInput& input) {
  CLayer* parent = GetLayer().GetParent();
  if (parent == nullptr) return;
  if (IsHovered()) {
    parent->PointerOver(input);
  } else {
    parent->PointerLeave(input);
  }
}

void CInteractiveWidget::OnFocusIn() {
  CWidget::OnFocusIn();
  RefreshAppearance();
}

void CInteractiveWidget::OnFocusOut() {
  CWidget::OnFocusOut();
  RefreshAppearance();
}

}  // namespace gui
