#include "frontend/text_browser/date_time_handlers.h"

#include "textui/controls/control_handlers.h"
#include "textui/controls/date_time_controls.h"
#include "textui/controls/numeric_control.h"
#include "textui/input/input_action.h"

namespace frontend {
namespace {

using textui::ActionKind;
using textui::DateTimeControl;
using textui::InputAction;

// A click anywhere on the control's line counts as Enter.
EngineAction CodeOf(const DateTimeControl& control, const InputAction& action) {
  if (action.kind != ActionKind::Pointer) return action.Code();
  const bool is_click =
      action.Code() == EngineAction::Enter || action.Code() == EngineAction::PointerClick;
  return is_click && action.pointer.y == control.rect().top ? EngineAction::Enter
                                                            : EngineAction::None;
}

bool ChangesField(EngineAction code) {
  return code == EngineAction::Tab || code == EngineAction::ShiftTab || code == EngineAction::Enter;
}

EFI_STATUS HandleKey(DateTimeControl& control, const InputAction& action, EngineAction step_up) {
  const EngineAction code = CodeOf(control, action);
  if (code == EngineAction::Digit) return control.TypeDigit(action.key.character);
  if (code == EngineAction::Plus || code == EngineAction::Minus) {
    control.StepField(code == step_up);
    return EFI_SUCCESS;
  }
  const bool was_editing = control.DropTypedDigits();
  if (code == EngineAction::ShiftTab) {
    control.SelectPreviousField();
  } else if (ChangesField(code)) {
    control.SelectNextField();
  } else if (code != EngineAction::Escape || !was_editing) {
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DateControlEvent(DateTimeControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  return control.AcceptsInput() ? HandleKey(control, action, EngineAction::Plus) : EFI_UNSUPPORTED;
}

EFI_STATUS TimeControlEvent(DateTimeControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  if (!control.AcceptsInput()) return EFI_UNSUPPORTED;
  if (ChangesField(CodeOf(control, action))) control.CommitTypedField();
  return HandleKey(control, action, EngineAction::Minus);
}

EFI_STATUS RefreshControlEvent(textui::NumericControl& control, InputAction& action) {
  return action.kind == ActionKind::Timer ? control.RefreshOnTimer() : EFI_UNSUPPORTED;
}

template <typename Control>
EFI_STATUS DrawNothing(Control& /*control*/) {
  return EFI_UNSUPPORTED;
}

}  // namespace

void PatchDateTimeControlHandlers() {
  textui::ControlHandlers& handlers = textui::Handlers();
  handlers.date_action = DateControlEvent;
  handlers.time_action = TimeControlEvent;
  handlers.numeric_action = RefreshControlEvent;
  handlers.date_draw = DrawNothing;
  handlers.numeric_draw = DrawNothing;
}

}  // namespace frontend
