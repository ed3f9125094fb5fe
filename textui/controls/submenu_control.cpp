#include "textui/controls/submenu_control.h"

#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "textui/browser/application.h"
#include "textui/browser/control_reports.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

// The marker and its blank stand in the margin, left of the control.
constexpr size_t kMarkerWidth = 2;

}  // namespace

EFI_STATUS SubmenuControl::Initialize(const engine::ControlRecord& record) {
  TRY(FormControl::Initialize(record));
  foreground_ = colours_.control_foreground;
  background_ = colours_.control_background;
  return EFI_SUCCESS;
}

EFI_STATUS SubmenuControl::Draw() {
  const Look look = TRY(CurrentLook());
  uint8_t attribute = look.prompt;
  if (look.status != kDrawnGrey && style_ == Style::Marker && !focused_)
    attribute = background_ | EFI_BLUE;
  if (style_ == Style::PressEnter) attribute = EFI_BACKGROUND_BLUE | EFI_WHITE;

  const char16_t marker = style_ == Style::Bare ? u' ' : GEOMETRICSHAPE_RIGHT_TRIANGLE;
  DrawTextAt(SaturatingSub(rect_.left, kMarkerWidth), rect_.top,
             platform::WideSPrint(u"%c ", marker), attribute);
  const bool is_one_line = rect_.height < 2 || style_ == Style::PressEnter;
  DrawBlock(rect_.left, rect_.width, is_one_line ? Abbreviate(Prompt(), rect_.width) : Prompt(),
            attribute);
  if (style_ == Style::PressEnter) DrawPressEnter(look);
  return look.status;
}

void SubmenuControl::DrawPressEnter(const Look& look) const {
  const std::u16string text =
      Abbreviate(engine::GetEngineString(StringId::PressEnter), SaturatingSub(ValueWidth(), 2));
  DrawTextAt(ValueLeft(), rect_.top, platform::WideSPrint(u"[%s]", text), look.plain_value);
  DrawTextAt(ValueLeft() + 1, rect_.top, text, look.value);
}

EFI_STATUS SubmenuControl::HandleAction(InputAction& action) {
  if (action.kind == ActionKind::Timer) return CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (!focused_ || CodeOf(action) != EngineAction::Enter) return EFI_UNSUPPORTED;
  Follow();
  return EFI_SUCCESS;
}

void SubmenuControl::Follow() {
  OnSubmenuChoice(record_.destination_page, record_.destination_question);
  engine::SnapshotQuestionValue(nullptr);
  const EFI_STATUS status = RunChangeCallback();
  if (IsError(status) && status != EFI_UNSUPPORTED) return OnSubmenuChoice(record_.page);
  if (Application* application = RunningApplication()) application->RunSpecialRole(record_);
}

Result<size_t> SubmenuControl::GetHeight(const FrameLayout* frame) {
  return CountLines(Prompt(), frame != nullptr
                                  ? SaturatingSub(frame->rect.width, kControlMargin + kMarkerWidth)
                                  : rect_.width);
}

}  // namespace textui
