#include "textui/controls/form_control.h"

#include <algorithm>

#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/storage/question_storage.h"
#include "generated/string_ids.h"
#include "textui/browser/application.h"
#include "textui/browser/control_reports.h"
#include "textui/colours.h"
#include "textui/popups/message_services.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {

using engine::ControlState;

EFI_STATUS FormControl::Initialize(const engine::ControlRecord& record) {
  TRY(Control::Initialize(record));
  colours_ = CurrentColours();
  foreground_ = colours_.value_foreground;
  background_ = colours_.value_background;
  return EFI_SUCCESS;
}

EFI_STATUS FormControl::SetFocus(bool focused) {
  if (focused && engine::GetControlState(record_) != ControlState::Normal) return EFI_UNSUPPORTED;
  focused_ = focused;
  if (!focused) editing_ = false;
  return EFI_SUCCESS;
}

Result<size_t> FormControl::GetHeight(const FrameLayout* frame) {
  const size_t left = frame != nullptr ? frame->rect.left + kPromptMargin : rect_.left;
  return CountLines(Prompt(), SaturatingSub(Layout().value_column, left));
}

EFI_STATUS FormControl::RefreshOnTimer() {
  if (editing_ || IsCurrentPageBeingEdited() || !CountDownToRefresh()) return EFI_UNSUPPORTED;
  return engine::RefreshQuestionValue(record_);
}

Result<FormControl::Look> FormControl::CurrentLook() const {
  const ControlState state = engine::GetControlState(record_);
  const uint8_t grey = background_ | EFI_DARKGRAY;
  if (state == ControlState::GreyedOut) return Look{kDrawnGrey, grey, grey, grey};
  if (state != ControlState::Normal) return Error(EFI_UNSUPPORTED);
  const uint8_t prompt =
      background_ | (focused_ ? colours_.focused_prompt_foreground : colours_.prompt_foreground);
  const uint8_t highlight = colours_.focused_background | colours_.focused_foreground;
  return Look{EFI_SUCCESS, prompt, focused_ ? highlight : attribute(), attribute()};
}

std::u16string FormControl::Text(EFI_STRING_ID id) const {
  return engine::GetHiiString(record_.handle, id).value_or(u"");
}

size_t FormControl::ValueLeft() const { return rect_.left + Layout().value_column; }
size_t FormControl::ValueWidth() const { return SaturatingSub(rect_.width, Layout().value_column); }

void FormControl::DrawBlock(size_t column, size_t width, std::u16string_view text,
                            uint8_t attribute) const {
  if (rect_.height < 2) {
    DrawTextAt(column, rect_.top, CutToColumns(text, width), attribute);
  } else {
    DrawWrappedText(column, rect_.top, width, rect_.height, text, attribute);
  }
  MarkLinesDirty(rect_.top, rect_.top + SaturatingSub(rect_.height, 1));
}

void FormControl::DrawPrompt(uint8_t attribute) const {
  DrawBlock(rect_.left, SaturatingSub(Layout().value_column, rect_.left), Prompt(), attribute);
}

EngineAction FormControl::CodeOf(const InputAction& action) const {
  const bool is_elsewhere =
      action.kind == ActionKind::Pointer && !rect_.Contains(action.pointer.x, action.pointer.y);
  return is_elsewhere ? EngineAction::None : action.Code();
}

EFI_STATUS FormControl::ReportValue(ByteSpan value) {
  engine::SnapshotQuestionValue(&record_);
  OnValueReport(record_, value);
  return RunChangeCallback();
}

EFI_STATUS FormControl::ReportNumber(uint64_t value) {
  return ReportValue(
      BytesOf(value).first(std::min(engine::GetControlValueSize(record_), sizeof(value))));
}

EFI_STATUS FormControl::RunChangeCallback() {
  if (!record_.flags.callback) return EFI_SUCCESS;
  return engine::RunQuestionCallback(record_, record_.question_id, engine::CallbackMode::Change);
}

size_t CountLines(std::u16string_view text, size_t columns) {
  return std::max<size_t>(WrapTextToWidth(text, std::max<size_t>(columns, 1)).size(), 1);
}

void ShowError(StringId message) { RunMessageBoxModal({StringId::Error, message}, BoxType::Ok); }

}  // namespace textui
