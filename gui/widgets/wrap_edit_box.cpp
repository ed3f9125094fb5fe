#include "gui/widgets/wrap_edit_box.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/input/on_screen_keyboard.h"
#include "gui/widgets/number_range.h"
#include "gui/widgets/value_text.h"

namespace gui {
namespace {

constexpr float kLineGap = 26;

}  // namespace

CWrapEditBox::CWrapEditBox(CLayer& parent)
    : CInteractiveWidget(parent), text_(GetPaddedLayer().AddView<CTextView>()) {
  text_.SetTextSize(ScaledY(kDefaultTextSize));
  text_.SetLineSpacing(1, kLineGap);
}

void CWrapEditBox::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  GetStyle().ApplyFontTo(text_);
  text_.SetVerticalAlignment(
      PropertyOr(properties, PropertyId::TextVerticalAlignment, VerticalAlignment::Top));
  if (const auto* gap = FindProperty(properties, PropertyId::SpacingY)) {
    text_.SetLineSpacing(1, static_cast<float>(ScaledY(gap->AsInt())));
  }
  CLayer& text = text_.GetLayer();
  text.SetX(PropertyOr(properties, PropertyId::TextX, 0));
  text_.SetRightInset(2 * (GetPaddedLayer().GetX() + text.GetX()));
  if (GetStyle().text[Look::Normal] != 0) text.SetForegroundColour(GetStyle().text[Look::Normal]);
  platform::Colour& background = GetStyle().background[Look::Normal];
  if (background == 0) background = GetLayer().GetFillColour();
}

size_t CWrapEditBox::GetMaximumLength() const {
  const auto* numbers = std::get_if<NumberLimits>(&GetItemList());
  if (numbers != nullptr && IsNumeric(GetValueKind())) {
    return NumberRange(*numbers, GetValueKind()).GetLongestText();
  }
  const auto* limits = std::get_if<TextLimits>(&GetItemList());
  return limits != nullptr && GetValueKind() == ValueKind::Password ? limits->maximum_length : 0;
}

// A text that is longer than what may be typed is shown whole until it is edited.
void CWrapEditBox::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  text_.SetText(GetValueText());
  buffer_ = text_.GetText().substr(0, GetMaximumLength());
  SetCursor(cursor_);
}

bool CWrapEditBox::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Tab:
      return false;
    case EngineAction::Left:
      if (cursor_ > 0) SetCursor(cursor_ - 1);
      break;
    case EngineAction::Right:
      SetCursor(cursor_ + 1);
      break;
    case EngineAction::Up:
    case EngineAction::Down:
      MoveCursorLine(action == EngineAction::Up ? -1 : 1);
      break;
    case EngineAction::Backspace:
      if (cursor_ == 0) break;
      buffer_.erase(cursor_ - 1, 1);
      SetCursor(cursor_ - 1);
      break;
    default:
      if (!TypeKey()) return false;
  }
  if (GetMaximumLength() != 0) text_.SetText(buffer_);
  return true;
}

bool CWrapEditBox::TypeKey() {
  if (GetKeyScanCode() != 0 || buffer_.size() >= GetMaximumLength()) return true;
  const char16_t character = GetKeyChar() == u'\r' ? u'\n' : GetKeyChar();
  if (character == 0) return false;

  buffer_.insert(cursor_, 1, character);
  text_.SetText(buffer_);
  if (text_.GetTextBox().GetLines().size() <= kMaxLines) {
    SetCursor(cursor_ + 1);
    return true;
  }
  buffer_.erase(cursor_, 1);
  GetFrontEnd().ShowLineLimitWarning();
  return true;
}

void CWrapEditBox::MoveCursorLine(int lines) {
  const TextBox& box = text_.GetTextBox();
  const size_t line = box.LineOf(cursor_);
  const int target = static_cast<int>(line) + lines;
  if (target < 0 || std::cmp_greater_equal(target, box.GetLines().size())) return;
  SetCursor(box.NearestIndexAtX(target, box.XOf(line, cursor_)));
}

void CWrapEditBox::SetCursor(size_t index) {
  cursor_ = std::min(index, buffer_.size());
  text_.SetCaretPosition(cursor_);
}

void CWrapEditBox::OnClick(const PointerInput& input) {
  if (!IsEnabled()) return;
  const int x = input.x - GetLayer().OffsetXOf(text_.GetLayer());
  const int y = input.y - GetLayer().OffsetYOf(text_.GetLayer());
  const TextBox& box = text_.GetTextBox();
  // A line reaches half the gap below its baseline. Past the last, the index is the text's end.
  const int below = (static_cast<int>(text_.GetLineHeight()) - text_.GetTextSize()) / 2;
  size_t line = 0;
  while (line < box.GetLines().size() && text_.GetBaseline(line) + below < y) ++line;
  SetCursor(box.NearestIndexAtX(line, x));
  (void)ShowOnScreenKeyboard(KeyboardKind::Text);  // The platform need not have one.
}

void CWrapEditBox::OnReleasedElsewhere(const PointerInput& /*input*/) {
  if (IsEnabled() && !IsOnScreenKeyboardPressed()) HideOnScreenKeyboard();
}

void CWrapEditBox::OnFocusIn() {
  CInteractiveWidget::OnFocusIn();
  text_.SetCaretShown(true);
}

void CWrapEditBox::OnFocusOut() {
  CInteractiveWidget::OnFocusOut();
  Commit();
  text_.SetCaretShown(false);
  HideOnScreenKeyboard();
}

// A text that is no number in range leaves a numeric value as it was.
void CWrapEditBox::Commit() {
  if (buffer_.empty()) return;
  const auto* limits = std::get_if<NumberLimits>(&GetItemList());
  if (limits == nullptr) return CWidget::Bind(buffer_);
  const auto number = NumberRange(*limits, GetValueKind()).ParseSnapped(buffer_);
  Bind(number ? ItemValue(*number) : GetValue());
}

// The pointer changes nothing: a box that is being typed into should not flicker.
void CWrapEditBox::RefreshAppearance() {
  const Look look = ChooseLook(GetLook() == Look::Disabled, false, IsFocused());
  SetBoxColours(GetStyle().outline[look], GetStyle().fill[look]);
  ShowTextLook(look, text_.GetLayer());
}

void CWrapEditBox::OnWidthChanged() {
  CPanel::OnWidthChanged();
  text_.GetLayer().SetWidth(GetPaddedLayer().GetWidth());
}

void CWrapEditBox::OnHeightChanged() {
  CPanel::OnHeightChanged();
  text_.GetLayer().SetHeight(GetPaddedLayer().GetHeight());
}

}  // namespace gui
