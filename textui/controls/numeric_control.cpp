#include "textui/controls/numeric_control.h"

#include <algorithm>

#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "textui/controls/control_handlers.h"
#include "textui/input/input_action.h"

namespace textui {

using engine::NumberFormat;

EFI_STATUS NumericControl::Initialize(const engine::ControlRecord& record) {
  TRY(EditControl::Initialize(record));
  format_ = engine::GetNumberFormat(record_.opcode());
  width_ = std::clamp<size_t>(engine::GetControlValueSize(record_), 1, sizeof(uint64_t));
  max_length_ = width_ < 2 ? 4 : 3 * width_;
  minimum_ = FromBits(engine::GetQuestionMinimum(record_.opcode()));
  maximum_ = FromBits(engine::GetQuestionMaximum(record_.opcode()));
  text_ = FormatNumericText(ReadValue());
  return EFI_SUCCESS;
}

EFI_STATUS NumericControl::Draw() { return Handlers().numeric_draw(*this); }
EFI_STATUS NumericControl::HandleAction(InputAction& action) {
  return Handlers().numeric_action(*this, action);
}

EFI_STATUS NumericControl::BuiltInDraw(NumericControl& control) {
  if (!control.editing_) control.text_ = control.FormatNumericText(control.ReadValue());
  return control.EditControl::Draw();
}

EFI_STATUS NumericControl::BuiltInAction(NumericControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  return control.record_.flags.read_only ? EFI_UNSUPPORTED : control.HandleInput(action);
}

EFI_STATUS NumericControl::HandleInput(InputAction& action) {
  const EngineAction code = CodeOf(action);
  switch (code) {
    case EngineAction::Enter:
    case EngineAction::Backspace:
    case EngineAction::Escape:
      return EditControl::HandleAction(action);
    case EngineAction::Plus:
    case EngineAction::Minus:
      if (!editing_) return StepNumericValue(code == EngineAction::Plus);
      return format_ == NumberFormat::Signed ? EditControl::HandleAction(action) : EFI_UNSUPPORTED;
    case EngineAction::Letter:
    case EngineAction::Digit:
      return DigitValue(action.key.character) ? Type(action.key.character) : EFI_UNSUPPORTED;
    default:
      // Typed digits count when the user moves on.
      if (editing_ && action.kind == ActionKind::Key) Commit();
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS NumericControl::Commit() {
  const Number value = ParseText().value_or(minimum_);
  if (!IsNumericInRange(value)) {
    ShowError(StringId::InvalidInputRange);
    return Abandon();
  }
  editing_ = false;
  ReportNumber(static_cast<uint64_t>(value));
  return EFI_SUCCESS;
}

EFI_STATUS NumericControl::StepNumericValue(bool up) {
  const Number step = engine::GetQuestionStep(record_.opcode());
  if (step == 0) return EFI_UNSUPPORTED;
  const Number value = ReadValue() + (up ? step : -step);
  if (IsNumericInRange(value)) ReportNumber(static_cast<uint64_t>(value));
  return Draw();
}

NumericControl::Number NumericControl::FromBits(uint64_t bits) const {
  if (format_ != NumberFormat::Signed) return bits;
  const size_t unused = 64 - 8 * width_;
  return static_cast<int64_t>(bits << unused) >> unused;
}

// An answer outside the range shows as the default, or as the nearest limit.
NumericControl::Number NumericControl::ReadValue() const {
  const auto read = [this](engine::ValueSource source) {
    return FromBits(
        engine::GetQuestionNumber(record_.variable, record_.offset, width_, source).value_or(0));
  };
  const Number stored = read(engine::ValueSource::Working);
  if (IsNumericInRange(stored)) return stored;
  return std::min(std::max(read(engine::ValueSource::StandardDefaults), minimum_), maximum_);
}

std::optional<uint8_t> NumericControl::DigitValue(char16_t character) const {
  if (format_ != NumberFormat::Hexadecimal && !platform::IsDigit(character)) return std::nullopt;
  return platform::HexDigitValue(character);
}

// Nothing for an empty text or one with two signs. No text that fits the field overflows a Number.
std::optional<NumericControl::Number> NumericControl::ParseText() const {
  std::u16string_view digits = text_;
  const bool negative = digits.starts_with(u'-');
  if (negative || digits.starts_with(u'+')) digits.remove_prefix(1);
  if (text_.empty() || (negative && digits.find(u'-') != std::u16string_view::npos))
    return std::nullopt;

  Number value = 0;
  for (const char16_t character : digits) {
    const auto digit = DigitValue(character);
    if (!digit) break;
    value = value * (format_ == NumberFormat::Hexadecimal ? 16 : 10) + *digit;
  }
  return negative ? -value : value;
}

std::u16string NumericControl::FormatNumericText(Number value) const {
  const auto bits = static_cast<uint64_t>(value);
  if (format_ == NumberFormat::Hexadecimal) return platform::WideSPrint(u"%lx", bits);
  // The formatter's decimals are signed, which the upper half of the unsigned numbers is not.
  if (value > INT64_MAX) return platform::WideSPrint(u"%ld%d", bits / 10, bits % 10);
  return platform::WideSPrint(u"%ld", bits);
}

}  // namespace textui
