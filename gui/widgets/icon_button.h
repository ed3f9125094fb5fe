#pragma once

#include "gui/widgets/titled_button.h"

namespace gui {

// The push button. It reports Commit for a click or Enter, FocusGained and FocusLost, and with
// ReportHover also PointerEntered and PointerLeft. With ActivateOnFocus, as on a tab, gaining the
// focus takes the place of the click.
class CIconButton final : public CTitledButton {
 public:
  explicit CIconButton(CLayer& parent) : CTitledButton(parent) {}

  void ApplyProperties(Properties properties) override;
  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  bool OnAction(EngineAction action) override { return ActivateOnEnter(action); }
  void OnFocusIn() override;
  void OnFocusOut() override;

 private:
  void OnHoverChanged(const PointerInput& input) override;
  void ReportHover(bool entered);

  bool activates_on_focus_ = false;
  bool activates_when_not_focusable_ = false;
  bool reports_hover_ = false;
};

}  // namespace gui
