#include "textui/popups/popup_edit.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/ifr/fields.h"
#include "platform/text/strings.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr char16_t kLastPrintableAscii = u'~';

bool IsEditCommand(EngineAction code) {
  using enum EngineAction;
  return code == Left || code == Right || code == Up || code == Down || code == Tab ||
         code == Enter || code == Backspace || code == Escape;
}

void Overwrite(std::u16string& secret, std::u16string_view text) {
  std::fill(secret.begin(), secret.end(), u'\0');
  secret = text;
}

}  // namespace

PopupEdit::~PopupEdit() {
  platform::SecureFreeString(text_);
  platform::SecureFreeString(backup_);
}

EFI_STATUS PopupEdit::Initialize(const engine::ControlRecord& record) {
  TRY(PopupWindow::Initialize(record));
  title_ = engine::GetHiiString(record.handle, record.prompt);
  SetMaxLength(static_cast<uint16_t>(engine::GetQuestionMaximum(record.opcode())));

  const size_t wanted = std::max(TextColumns(title_.value_or(u"")), max_length_) + 4;
  const size_t width = std::clamp<size_t>(SaturatingSub(ScreenColumns(), kSideMargins), 1, wanted);
  const size_t extra_title_rows = (wanted - 1) / width;
  SetSize(width, extra_title_rows + max_length_ / width + 3);
  SaveScreenBelow();
  return EFI_SUCCESS;
}

void PopupEdit::SetMaxLength(size_t length) {
  max_length_ = length;
  text_.reserve(length);
  backup_.reserve(length);
}

void PopupEdit::SetText(std::u16string_view text) { Overwrite(text_, text.substr(0, max_length_)); }

std::u16string PopupEdit::ShownText() const {
  return masked_ ? std::u16string(text_.size(), kMaskCharacter) : text_;
}

EFI_STATUS PopupEdit::Draw() {
  TRY(PopupWindow::Draw());
  if (rect_.width < 3 || rect_.height < 3) return EFI_SUCCESS;
  const size_t inner_width = rect_.width - 2;
  const size_t entry_rows = std::min(max_length_ / rect_.width + 1, rect_.height - 2);

  const auto shown = ShownText();
  const auto lines = WrapTextToWidth(
      masked_ ? CutToColumns(shown, inner_width) : std::u16string_view(shown), inner_width);
  size_t row = rect_.bottom() - 1 - entry_rows;
  cursor_ = {rect_.left + 1, row};
  // When the lines outgrow the window, those being typed matter most.
  for (size_t i = SaturatingSub(lines.size(), entry_rows); i < lines.size(); ++i, ++row) {
    DrawTextAt(rect_.left + 1, row, lines[i], attribute());
    cursor_ = {rect_.left + std::max<size_t>(TextColumns(lines[i]), 1), row};
  }
  return EFI_SUCCESS;
}

EFI_STATUS PopupEdit::HandleAction(InputAction& action) {
  if (action.kind != ActionKind::Key && action.kind != ActionKind::Pointer) return EFI_UNSUPPORTED;

  const EngineAction code = CodeOf(action);
  if (code == EngineAction::Enter || code == EngineAction::Escape) {
    EndEdit(code == EngineAction::Enter);
  } else if (code == EngineAction::Backspace && !text_.empty()) {
    BeginEdit();
    text_.pop_back();
  } else if (!IsEditCommand(code) && action.kind == ActionKind::Key) {
    Type(action);
  }
  Draw();
  return EFI_SUCCESS;
}

// A click beside the pop-up cancels it.
EngineAction PopupEdit::CodeOf(const InputAction& action) const {
  const EngineAction code = action.Code();
  const bool click = action.kind == ActionKind::Pointer &&
                     (code == EngineAction::PointerClick || code == EngineAction::Enter);
  return click && !rect_.Contains(action.pointer.x, action.pointer.y) ? EngineAction::Escape : code;
}

std::optional<char16_t> PopupEdit::TypedCharacter(const InputAction& action) {
  if (action.kind != ActionKind::Key || action.key.character < u' ' ||
      IsEditCommand(action.Code())) {
    return std::nullopt;
  }
  return action.key.character;
}

void PopupEdit::Type(const InputAction& action) {
  const auto character = TypedCharacter(action);
  if (!character && action.IsSilentKey()) return;
  if (!character || text_.size() >= max_length_ || (masked_ && *character > kLastPrintableAscii)) {
    engine::CallHooks(engine::HOOK_INVALID_KEY);
    return;
  }
  BeginEdit();
  text_ += *character;
}

void PopupEdit::BeginEdit() {
  if (!editing_) Overwrite(backup_, text_);
  editing_ = true;
}

void PopupEdit::EndEdit(bool accepted) {
  if (!accepted && editing_) Overwrite(text_, backup_);
  editing_ = false;
  if (!callback_) return;
  callback_(accepted ? std::optional<std::u16string_view>(text_) : std::nullopt);
}

}  // namespace textui
