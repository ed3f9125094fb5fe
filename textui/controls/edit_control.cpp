#include "textui/controls/edit_control.h"

#include <algorithm>

#include "textui/input/input_action.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"

namespace textui {

EFI_STATUS EditControl::Draw() {
  const Look look = TRY(CurrentLook());
  uint8_t field = look.value;
  if (focused_ && look.status != kDrawnGrey) {
    field = colours_.editing_background |
            (editing_ ? colours_.editing_foreground : colours_.focused_foreground);
  }
  const size_t width = std::min(max_length_, SaturatingSub(ValueWidth(), 2));
  DrawPrompt(look.prompt);
  DrawRepeated(ValueLeft(), rect_.top, width, u' ', field);
  DrawTextAt(ValueLeft(), rect_.top, CutToColumns(text_, width), field);
  return look.status;
}

EFI_STATUS EditControl::HandleAction(InputAction& action) {
  switch (CodeOf(action)) {
    case EngineAction::Left:
    case EngineAction::Right:
      return editing_ ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case EngineAction::Up:
    case EngineAction::Down:
    case EngineAction::Escape:
      return editing_ ? Abandon() : EFI_UNSUPPORTED;
    case EngineAction::Enter:
      return Commit();
    case EngineAction::Backspace:
      if (text_.empty()) return EFI_UNSUPPORTED;
      BeginEdit();
      text_.pop_back();
      return Draw();
    default:
      return action.kind == ActionKind::Key && action.key.scan_code == 0
                 ? Type(action.key.character)
                 : EFI_UNSUPPORTED;
  }
}

void EditControl::BeginEdit() {
  if (!std::exchange(editing_, true)) saved_text_ = text_;
}

EFI_STATUS EditControl::Type(char16_t character) {
  if (!editing_) {
    BeginEdit();
    text_.clear();
  }
  if (text_.size() >= max_length_) return EFI_UNSUPPORTED;
  text_.push_back(character);
  return Draw();
}

EFI_STATUS EditControl::Abandon() {
  if (std::exchange(editing_, false)) text_ = saved_text_;
  return Draw();
}

}  // namespace textui
