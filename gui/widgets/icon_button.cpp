#include "gui/widgets/icon_button.h"

namespace gui {

void CIconButton::ApplyProperties(Properties properties) {
  CTitledButton::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::ActivateOnFocus, activates_on_focus_);
  ReadProperty(properties, PropertyId::ActivateWhenNotFocusable, activates_when_not_focusable_);
  ReadProperty(properties, PropertyId::ReportHover, reports_hover_);
}

void CIconButton::Activate() {
  ReportHover(false);
  if (activates_when_not_focusable_ ? HasItem() : HasActiveItem()) Report(ItemEventCode::Commit);
  RefreshAppearance();
}

void CIconButton::RefreshAppearance() {
  const Look look = GetMarkedLook();
  ShowBackground(look);
  ShowTitleColour(IsOnlySelected() ? GetStyle().selected_text : GetStyle().text[look]);
  ShowIcon(look);
}

void CIconButton::OnClick(const PointerInput& /*input*/) {
  if (IsEnabled() && !activates_on_focus_) Activate();
}

void CIconButton::OnFocusIn() {
  CInteractiveWidget::OnFocusIn();
  if (!activates_on_focus_) {
    if (HasActiveItem()) Report(ItemEventCode::FocusGained, 1);
  } else if (IsEnabled()) {
    Activate();
  }
}

void CIconButton::OnFocusOut() {
  SetHovered(false);
  CInteractiveWidget::OnFocusOut();
  ReportHover(false);
  if (HasActiveItem()) Report(ItemEventCode::FocusLost, uint64_t{0});
}

void CIconButton::OnHoverChanged(const PointerInput& input) {
  PassHoverToParent(input);
  ReportHover(IsHovered());
}

void CIconButton::ReportHover(bool entered) {
  if (!reports_hover_ || !HasActiveItem()) return;
  Report(entered ? ItemEventCode::PointerEntered : ItemEventCode::PointerLeft,
         uint64_t{entered ? 0U : 1U});
}

}  // namespace gui
