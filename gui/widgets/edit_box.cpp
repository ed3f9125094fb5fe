#include "gui/widgets/edit_box.h"

#include <algorithm>
#include <utility>

#include "gui/core/application.h"
#include "gui/core/front_end.h"
#include "gui/input/on_screen_keyboard.h"
#include "platform/text/strings.h"

namespace gui {
namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr int kCaretRoom = 2;

}  // namespace

CEditBox::CEditBox(CLayer& parent)
    : CInteractiveWidget(parent), text_(GetPaddedLayer().AddView<CTextView>()) {
  text_.SetTextSize(ScaledY(kDefaultTextSize));
  text_.SetMultiLine(false);
  SetBoxColours(GetStyle().outline[Look::Normal], GetStyle().fill[Look::Normal]);
  GetLayer().SetFill(true);
  GetLayer().SetOutline(true);
  GetLayer().SetGlow(true);
}

CEditBox::~CEditBox() {
  platform::SecureFreeString(buffer_);
  platform::SecureFreeString(display_text_);
}

void CEditBox::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::CommitOnChange, commits_on_change_);
  GetStyle().ApplyFontTo(text_);
  text_.SetVerticalAlignment(
      PropertyOr(properties, PropertyId::TextVerticalAlignment, VerticalAlignment::Top));
  text_.SetHorizontalAlignment(
      PropertyOr(properties, PropertyId::TextHorizontalAlignment, HorizontalAlignment::Left));
  text_.GetLayer().SetX(PropertyOr(properties, PropertyId::TextX, 0));
  text_.GetLayer().SetForegroundColour(GetStyle().text[Look::Normal]);
  platform::Colour& background = GetStyle().background[Look::Normal];
  if (background == 0) background = GetLayer().GetFillColour();
  OnWidthChanged();
  OnHeightChanged();
}

void CEditBox::Bind(ItemValue value) {
  if (edited_ && IsFocused() && value == GetValue()) return;
  CWidget::Bind(std::move(value));
  edited_ = false;
  platform::SecureFreeString(display_text_);
  display_text_ = GetValueText();
  SetEditText(display_text_);
}

void CEditBox::SetEditText(std::u16string_view text) {
  platform::SecureFreeString(buffer_);
  // Growing later would leave copies of a password behind.
  if (IsPassword()) buffer_.reserve(GetMaximumLength());
  buffer_ = text.substr(0, GetMaximumLength());
  ShowBuffer();
}

std::optional<NumberRange> CEditBox::GetRange() const {
  const auto* limits = std::get_if<NumberLimits>(&GetItemList());
  if (limits == nullptr || !IsNumeric(GetValueKind())) return std::nullopt;
  return NumberRange(*limits, GetValueKind());
}

// 0 when nothing can be typed.
size_t CEditBox::GetMaximumLength() const {
  if (const auto range = GetRange()) return range->GetLongestText();
  const auto* limits = std::get_if<TextLimits>(&GetItemList());
  const bool is_text = GetValueKind() == ValueKind::Text || IsPassword();
  return limits != nullptr && is_text ? limits->maximum_length : 0;
}

// ---- Keys ----

bool CEditBox::OnAction(EngineAction action) {
  if (GetMaximumLength() == 0 || !IsEnabled()) return CWidget::OnAction(action);
  if (!Edit(action)) return CWidget::OnAction(action);
  ShowBuffer();
  return true;
}

bool CEditBox::Edit(EngineAction action) {
  switch (action) {
    case EngineAction::Enter:
      Activate();
      return true;
    case EngineAction::Plus:
    case EngineAction::Minus:
      return HandlePlusOrMinus(action);
    case EngineAction::Backspace:
      EraseLast();
      return true;
    case EngineAction::Space:
      if (GetValueKind() == ValueKind::Text && buffer_.size() < GetMaximumLength()) {
        buffer_ += u' ';
        edited_ = true;
      }
      return true;
    default:
      return TypeKey(action);
  }
}

bool CEditBox::TypeKey(EngineAction action) {
  char16_t character = GetKeyChar();
  if (GetKeyScanCode() != 0 || character < u' ') return false;
  if (const auto range = GetRange()) {
    if (!range->IsDigit(character)) return true;
    character = platform::ToUpper(character);
  }
  const bool replaces = commits_on_change_ && !edited_;
  if (!replaces && buffer_.size() >= GetMaximumLength()) return true;

  Report(ItemEventCode::EditStarted);
  if (replaces) SetEditText({});
  edited_ = true;
  if (IsPassword()) character = ReportPasswordKey(action);
  const bool refused = character == 0 || character == ItemEvent::kRefusedCharacter;
  if (!refused && buffer_.size() < GetMaximumLength()) buffer_ += character;
  return true;
}

bool CEditBox::HandlePlusOrMinus(EngineAction action) {
  const bool plus = action == EngineAction::Plus;
  if (const auto range = GetRange()) {
    Report(ItemEventCode::EditStarted);
    const uint64_t number = range->Parse(display_text_).value_or(0);
    display_text_ = range->Format(plus ? range->StepUp(number) : range->StepDown(number));
    buffer_ = display_text_;
    edited_ = true;
    CommitIfChanged();
    return true;
  }
  // Once a text is being typed, the two keys are characters of it, as in a name or an address.
  if (IsPassword() || !commits_on_change_ || edited_) return TypeKey(action);

  // What the two keys do to a text that is not being typed is up to the board, which can read
  // which one it was.
  GetGuiApplication().SetEditKeyState(plus ? EditKeyState::Plus : EditKeyState::Minus);
  Activate();
  GetGuiApplication().SetEditKeyState(EditKeyState::None);
  return true;
}

void CEditBox::EraseLast() {
  if (buffer_.empty()) return;
  if (!edited_) Report(ItemEventCode::EditStarted);
  if (!buffer_.empty()) buffer_.pop_back();
  edited_ = true;
  if (IsPassword()) ReportPasswordKey(EngineAction::Backspace);
}

char16_t CEditBox::ReportPasswordKey(EngineAction action) {
  ItemEvent event{.code = KeyEventCode(action), .character = GetKeyChar()};
  Report(event);
  return event.character;
}

// ---- Committing ----

void CEditBox::Activate() {
  if (GetMaximumLength() == 0) return;
  edited_ = false;
  HideOnScreenKeyboard();
  if (const auto range = GetRange()) {
    CommitNumber(*range);
  } else if (IsPassword()) {
    CommitPassword();
  } else {
    CommitText();
  }
}

void CEditBox::CommitIfChanged() {
  if (commits_on_change_ && edited_) Activate();
}

void CEditBox::CommitPassword() {
  std::u16string password = buffer_;  // Losing the focus refills an empty buffer.
  if (IsFocused()) GetLayer().OfferActionToAncestors(EngineAction::Down);
  const ItemContext* context = GetCallbackContext();
  if (context != nullptr && context->WantsPasswordCommit()) Report(ItemEventCode::Commit, password);
  platform::SecureFreeString(password);
}

void CEditBox::CommitText() {
  const auto* limits = std::get_if<TextLimits>(&GetItemList());
  if (limits != nullptr && buffer_.size() < limits->minimum_length) {
    return SetEditText(display_text_);
  }
  Report(ItemEventCode::Commit, buffer_);
}

void CEditBox::CommitNumber(const NumberRange& range) {
  const auto number = range.ParseSnapped(buffer_);
  if (number) display_text_ = range.Format(*number);
  SetEditText(display_text_);
  if (!number) return GetFrontEnd().ShowInvalidInputPrompt();
  if (GetLayer().GetFocusable()) Report(ItemEventCode::Commit, *number);
}

// ---- Pointer and focus ----

void CEditBox::OnClick(const PointerInput& /*input*/) {
  if (!IsEnabled()) return;
  KeyboardKind kind = KeyboardKind::Text;
  if (IsNumeric(GetValueKind())) {
    const bool hexadecimal = GetNumericDisplay() == NumericDisplay::Hexadecimal;
    kind = hexadecimal ? KeyboardKind::Hexadecimal : KeyboardKind::Decimal;
  }
  (void)ShowOnScreenKeyboard(kind);  // The platform need not have one.
}

// A press on the on-screen keyboard is a part of the editing.
void CEditBox::OnReleasedElsewhere(const PointerInput& /*input*/) {
  if (!IsEnabled() || IsOnScreenKeyboardPressed()) return;
  HideOnScreenKeyboard();
  CommitIfChanged();
}

void CEditBox::OnFocusIn() {
  CInteractiveWidget::OnFocusIn();
  ShowBuffer();
}

void CEditBox::OnFocusOut() {
  CInteractiveWidget::OnFocusOut();
  if (buffer_.empty()) SetEditText(display_text_);
  CommitIfChanged();
  edited_ = false;
  ShowBuffer();
  HideOnScreenKeyboard();
}

// ---- Appearance ----

// While the box has the focus, a text that is too long shows its end.
void CEditBox::ShowBuffer() {
  // A bound text that is longer than what may be typed is shown whole until it is edited.
  const bool cut =
      !edited_ && display_text_.starts_with(buffer_) && buffer_.size() == GetMaximumLength();
  const std::u16string mask(IsPassword() ? buffer_.size() : 0, kMaskCharacter);
  std::u16string_view shown = IsPassword() ? mask : cut ? display_text_ : buffer_;

  const bool typing = IsFocused() && GetMaximumLength() != 0 && (edited_ || !commits_on_change_);
  text_.SetWordWrap(typing);  // Without it a text view shows no caret.
  text_.SetText(shown);
  while (typing && !shown.empty()) {
    const TextBox& box = text_.GetTextBox();
    const int excess = box.GetTextWidth() + kCaretRoom - text_.GetLayer().GetWidth();
    if (excess <= 0) break;
    const size_t hidden = box.IndexAtX(TextBox::Rounding::After, 0, excess);
    shown.remove_prefix(std::clamp<size_t>(hidden, 1, shown.size()));
    text_.SetText(shown);
  }
  text_.SetCaretShown(typing);
  text_.SetCaretPosition(text_.GetTextBox().GetText().size());
}

void CEditBox::RefreshAppearance() {
  CWidget::RefreshAppearance();
  ShowTextLook(GetLook(), text_.GetLayer());
}

void CEditBox::OnWidthChanged() {
  CPanel::OnWidthChanged();
  CLayer& text = text_.GetLayer();
  text.SetWidth(GetInnerWidth() - 2 * text.GetX());
}

void CEditBox::OnHeightChanged() {
  CPanel::OnHeightChanged();
  text_.GetLayer().SetHeight(GetInnerHeight());
}

}  // namespace gui
