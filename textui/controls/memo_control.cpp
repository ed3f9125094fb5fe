#include "textui/controls/memo_control.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "textui/colours.h"
#include "textui/input/input_action.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {

EFI_STATUS MemoControl::Initialize(const engine::ControlRecord& record) {
  TRY(Control::Initialize(record));
  foreground_ = EFI_BLACK;
  background_ = CurrentColours().control_background;
  justification_ = Justification::Left;
  first_line_ = 0;
  return EFI_SUCCESS;
}

void MemoControl::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  fixed_text_.reset();
  record_.handle = handle;
  record_.prompt = id;
}

EFI_STATUS MemoControl::SetJustification(Justification justification) {
  if (justification > Justification::Right) return EFI_INVALID_PARAMETER;
  justification_ = justification;
  return EFI_SUCCESS;
}

std::u16string MemoControl::Text() const {
  if (fixed_text_) return *fixed_text_;
  return engine::GetHiiString(record_.handle, record_.prompt).value_or(u"");
}

Result<size_t> MemoControl::GetHeight(const FrameLayout* frame) {
  if (frame != nullptr) rect_.width = SaturatingSub(frame->rect.width, kControlMargin + 2);
  const auto text = Text();
  if (text.empty()) return Error(EFI_OUT_OF_RESOURCES);
  return WrapTextToWidth(text, rect_.width).size();
}

EFI_STATUS MemoControl::Draw() {
  using engine::ControlState;
  const auto state = fixed_text_ ? ControlState::Normal : engine::GetControlState(record_);
  if (state != ControlState::Normal && state != ControlState::GreyedOut) return EFI_UNSUPPORTED;
  const auto text = Text();
  if (text.empty()) return EFI_OUT_OF_RESOURCES;

  const uint8_t colours = state == ControlState::Normal ? attribute() : background_ | EFI_DARKGRAY;
  const auto lines = WrapTextToWidth(text, rect_.width);
  const bool is_help = frame_type_ == FrameType::Help;
  const bool scrolls = is_help && lines.size() > rect_.height;
  first_line_ = scrolls ? std::min(first_line_, lines.size() - rect_.height) : 0;

  const size_t cleared_width = is_help && !scrolls ? rect_.width + 1 : rect_.width;
  for (size_t i = 0; i < rect_.height; ++i) {
    DrawRepeated(rect_.left, rect_.top + i, cleared_width, u' ', colours);
    if (first_line_ + i >= lines.size()) continue;
    DrawTextAligned(rect_.left, rect_.right(), rect_.top + i, justification_,
                    lines[first_line_ + i], colours);
  }

  MarkLinesDirty(rect_.top, SaturatingSub(rect_.bottom(), 1));
  if (scrolls) FlushDirtyLines();
  return EFI_SUCCESS;
}

EFI_STATUS MemoControl::HandleAction(InputAction& action) {
  if (action.kind == ActionKind::Timer) return CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (action.kind != ActionKind::Key || frame_type_ != FrameType::Help) return EFI_UNSUPPORTED;

  const EngineAction code = action.Code();
  if (code == EngineAction::HelpUp || code == EngineAction::HelpDown) {
    first_line_ = code == EngineAction::HelpUp ? SaturatingSub(first_line_, 1) : first_line_ + 1;
    Draw();
  }
  // The scroll keys are letters, which another control may want as well.
  return EFI_UNSUPPORTED;
}

}  // namespace textui
