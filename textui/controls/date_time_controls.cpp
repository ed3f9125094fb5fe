#include "textui/controls/date_time_controls.h"

#include "base/calendar.h"
#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/storage/date_time.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "textui/controls/control_handlers.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

enum DateField : size_t { kMonth, kDay, kYear };

constexpr int kMonths = 12;
constexpr int kLongestMonth = 31;
constexpr int kShortestMonth = 28;
constexpr int kLastYear = 9999;

constexpr uint8_t EFI_TIME::*kTimeFields[] = {&EFI_TIME::Hour, &EFI_TIME::Minute,
                                              &EFI_TIME::Second};
constexpr int kTimeFieldCounts[] = {24, 60, 60};

}  // namespace

EFI_STATUS DateTimeControl::SetFocus(bool focused) {
  if (!focused || !focused_) field_ = 0;
  return FormControl::SetFocus(focused);
}

EFI_TIME DateTimeControl::Read() const { return engine::GetDateTimeValue(record_).value_or({}); }

std::u16string DateTimeControl::FieldText(const EFI_TIME& time, size_t field) const {
  if (editing_ && field == field_) return typed_;
  return platform::WideSPrint(u"%0*d", DigitsOf(field), GetField(time, field));
}

EFI_STATUS DateTimeControl::BuiltInDraw(DateTimeControl& control) {
  const Look look = TRY(control.CurrentLook());
  const EFI_TIME time = control.Read();
  control.DrawPrompt(look.prompt);

  size_t column = control.ValueLeft();
  // A shorter weekday name than the last one drawn must not leave its tail behind.
  DrawRepeated(column, control.rect_.top, control.ValueWidth(), u' ', look.plain_value);
  const auto put = [&](std::u16string_view text, uint8_t attribute) {
    DrawTextAt(column, control.rect_.top, text, attribute);
    column += TextColumns(text);
  };
  put(control.Opening(time), look.plain_value);
  for (size_t field = 0; field < kFieldCount; ++field) {
    put(control.FieldText(time, field), field == control.field_ ? look.value : look.plain_value);
    put(std::u16string{field + 1 < kFieldCount ? control.Separator() : u']'}, look.plain_value);
  }
  return look.status;
}

EFI_STATUS DateTimeControl::BuiltInAction(DateTimeControl& control, InputAction& action) {
  if (action.kind == ActionKind::Timer) return control.RefreshOnTimer();
  if (!control.AcceptsInput()) return EFI_UNSUPPORTED;
  const EngineAction code = control.CodeOf(action);
  if (code == EngineAction::Escape)
    return control.DropTypedDigits() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (code == EngineAction::Digit) return control.TypeDigit(action.key.character);

  control.CommitTypedField();
  if (code == EngineAction::Tab || code == EngineAction::Enter) {
    control.SelectNextField();
  } else if (code == EngineAction::ShiftTab) {
    control.SelectPreviousField();
  } else if (code == EngineAction::Plus || code == EngineAction::Minus) {
    control.StepField(code == EngineAction::Plus);
  } else {
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

void DateTimeControl::StepField(bool up) {
  editing_ = false;
  StoreStepped(Read(), up);
  typed_ = FieldText(Read(), field_);
  editing_ = true;
}

void DateTimeControl::ShiftInDigit(char16_t digit) {
  typed_ = FieldText(Read(), field_).substr(1) + digit;
  editing_ = true;
}

EFI_STATUS DateTimeControl::TypeDigit(char16_t digit) {
  ShiftInDigit(digit);
  return Draw();
}

EFI_STATUS DateTimeControl::BuiltInCommit(DateTimeControl& control) {
  if (!control.DropTypedDigits()) return EFI_SUCCESS;
  EFI_TIME time = control.Read();
  control.SetField(time, control.field_, platform::WideDecimalToInt(control.typed_));
  engine::SnapshotQuestionValue(&control.record_);
  engine::SetDateTimeValue(control.record_, time);
  if (engine::GetDateTimeStorage(control.record_.opcode()) == engine::DateTimeStorage::Variable)
    control.RunChangeCallback();
  return EFI_SUCCESS;
}

EFI_STATUS DateControl::HandleAction(InputAction& action) {
  return Handlers().date_action(*this, action);
}
EFI_STATUS DateControl::CommitTypedField() { return Handlers().date_commit(*this); }

int DateControl::GetField(const EFI_TIME& time, size_t field) const {
  if (field == kYear) return time.Year;
  return field == kMonth ? time.Month : time.Day;
}

void DateControl::SetField(EFI_TIME& time, size_t field, int value) const {
  if (field == kMonth) time.Month = value;
  if (field == kDay) time.Day = value;
  if (field == kYear) time.Year = value;
}

size_t DateControl::DigitsOf(size_t field) const { return field == kYear ? 4 : 2; }

std::u16string DateControl::Opening(const EFI_TIME& time) const {
  const auto weekday = static_cast<StringId>(Raw(StringId::Sunday) + DayOfWeek(time));
  return platform::WideSPrint(u"[%s ", engine::GetEngineString(weekday));
}

// A date that the storage refuses even with another day stays as it was.
void DateControl::StoreStepped(EFI_TIME time, bool up) {
  if (up) {
    IncrementDateField(time);
  } else {
    DecrementDateField(time);
  }
}

void DateControl::IncrementDateField(EFI_TIME date) {
  if (field_ == kMonth) date.Month = date.Month >= kMonths ? 1 : date.Month + 1;
  if (field_ == kDay) date.Day = date.Day >= kLongestMonth ? 1 : date.Day + 1;
  if (field_ == kYear) date.Year = date.Year >= kLastYear ? 0 : date.Year + 1;
  if (!IsError(engine::SetDateTimeValue(record_, date))) return;
  date.Day = 1;
  engine::SetDateTimeValue(record_, date);
}

void DateControl::DecrementDateField(EFI_TIME date) {
  if (field_ == kMonth) date.Month = date.Month <= 1 ? kMonths : date.Month - 1;
  if (field_ == kDay) date.Day = date.Day <= 1 ? kLongestMonth : date.Day - 1;
  if (field_ == kYear) date.Year = date.Year == 0 ? kLastYear : date.Year - 1;
  while (IsError(engine::SetDateTimeValue(record_, date)) && date.Day > kShortestMonth) --date.Day;
}

EFI_STATUS TimeControl::HandleAction(InputAction& action) {
  return Handlers().time_action(*this, action);
}

int TimeControl::GetField(const EFI_TIME& time, size_t field) const {
  return time.*kTimeFields[field];
}
void TimeControl::SetField(EFI_TIME& time, size_t field, int value) const {
  time.*kTimeFields[field] = value;
}

void TimeControl::StoreStepped(EFI_TIME time, bool up) {
  const int count = kTimeFieldCounts[field_];
  SetField(time, field_, (GetField(time, field_) + (up ? 1 : count - 1)) % count);
  engine::SetDateTimeValue(record_, time);
}

}  // namespace textui
