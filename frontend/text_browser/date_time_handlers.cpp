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

bool IsKeyOrPointer(const InputAction& action) {
  return action.kind == ActionKind::Key || action.kind == ActionKind::Pointer;
}

// A typed digit ends in `after_digit`; a changed field drops digits that are still pending.
EFI_STATUS HandleKey(DateTimeControl& control, const InputAction& action, EngineAction step_up,
                     EFI_STATUS (*after_digit)(DateTimeControl&)) {
  const EngineAction code = CodeOf(control, action);
  if (code == EngineAction::Digit) {
    control.ShiftInDigit(action.key.character);
    return after_digit(control);
  }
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

// The date's digits go to its commit, which this board refuses: they are shown until the field is
// left, and never stored.
EFI_STATUS DateControlEvent(DateTimeControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  if (!IsKeyOrPointer(action) || !control.AcceptsInput()) return EFI_UNSUPPORTED;
  return HandleKey(control, action, EngineAction::Plus,
                   [](DateTimeControl& date) { return date.CommitTypedField(); });
}

// The time's digits wait for a change of field, which stores them.
EFI_STATUS TimeControlEvent(DateTimeControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  if (!IsKeyOrPointer(action) || !control.AcceptsInput()) return EFI_UNSUPPORTED;
  if (ChangesField(CodeOf(control, action))) control.CommitTypedField();
  return HandleKey(control, action, EngineAction::Minus,
                   [](DateTimeControl& time) { return time.Draw(); });
}

EFI_STATUS RefreshControlEvent(textui::NumericControl& control, InputAction& action) {
  return action.kind == ActionKind::Timer ? control.RefreshOnTimer() : EFI_UNSUPPORTED;
}

template <typename Control>
EFI_STATUS Refuse(Control& /*control*/) {
  return EFI_UNSUPPORTED;
}

}  // namespace

void PatchDateTimeControlHandlers() {
  textui::ControlHandlers& handlers = textui::Handlers();
  handlers.date_action = DateControlEvent;
  handlers.time_action = TimeControlEvent;
  handlers.numeric_action = RefreshControlEvent;
  handlers.date_commit = Refuse;
  handlers.numeric_draw = Refuse;
}

}  // namespace frontend
