#include "textui/controls/string_control.h"

#include <algorithm>

#include "engine/ifr/fields.h"
#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "generated/string_ids.h"
#include "platform/text/strings.h"
#include "textui/input/input_action.h"
#include "textui/popups/question_edit.h"
#include "textui/text/measure.h"

namespace textui {

std::u16string StringEditControl::StoredText() const {
  Bytes stored(engine::GetStorageWidth(record_));
  engine::GetQuestionValue(record_.variable, record_.offset, stored);
  return platform::Ucs2Field(stored);
}

EFI_STATUS StringEditControl::Draw() {
  const Look look = TRY(CurrentLook());
  const std::u16string text = StoredText();
  // Without a text, only the prompt can show the focus.
  DrawPrompt(text.empty() && focused_ ? look.value : look.prompt);
  DrawBlock(ValueLeft(), ValueWidth(), rect_.height < 2 ? Abbreviate(text, ValueWidth()) : text,
            focused_ ? look.value : look.prompt);
  return look.status;
}

EFI_STATUS StringEditControl::HandleAction(InputAction& action) {
  if (action.kind == ActionKind::Timer) return RefreshOnTimer();
  if (record_.flags.read_only || CodeOf(action) != EngineAction::Enter) return EFI_UNSUPPORTED;

  std::u16string text = StoredText();
  if (IsError(AskStringText(record_, text))) return EFI_SUCCESS;
  if (!HasAllowedLength(record_, text)) {
    ShowError(StringId::InvalidInputRange);
    return EFI_ABORTED;
  }
  Bytes value = Copy(ElementBytes(text));
  value.resize(engine::GetStorageWidth(record_));
  return IsError(ReportValue(value)) ? EFI_ABORTED : EFI_SUCCESS;
}

Result<size_t> StringEditControl::GetHeight(const FrameLayout* frame) {
  return std::max(TRY(FormControl::GetHeight(frame)), CountLines(StoredText(), ValueWidth()));
}

bool HasAllowedLength(const engine::ControlRecord& question, std::u16string_view text) {
  return text.empty() || (text.size() >= engine::GetQuestionMinimum(question.opcode()) &&
                          text.size() <= engine::GetQuestionMaximum(question.opcode()));
}

}  // namespace textui
