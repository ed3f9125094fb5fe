#include "engine/storage/date_time.h"

#include "base/services.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_record.h"
#include "engine/variables/question_value.h"

namespace engine {
namespace {

DateTimeStorage StorageOf(const ControlRecord& control) {
  return control.opcode() ? GetDateTimeStorage(control.opcode()) : DateTimeStorage::Clock;
}

bool IsDate(const ControlRecord& control) { return control.opcode().code() == IfrOp::Date; }

Result<EFI_TIME> ReadFromVariable(const ControlRecord& control) {
  EFI_TIME value{};
  if (IsDate(control)) {
    EFI_HII_DATE date{};
    TRY(GetQuestionValue(control.variable, control.offset, MutableBytesOf(date)));
    value.Year = date.Year;
    value.Month = date.Month;
    value.Day = date.Day;
  } else {
    EFI_HII_TIME time{};
    TRY(GetQuestionValue(control.variable, control.offset, MutableBytesOf(time)));
    value.Hour = time.Hour;
    value.Minute = time.Minute;
    value.Second = time.Second;
  }
  return value;
}

uint8_t FirstInRange(uint8_t wanted, uint8_t current, uint8_t fallback, uint8_t maximum) {
  if (wanted <= maximum) return wanted;
  return current <= maximum ? current : fallback;
}

EFI_STATUS WriteToVariable(const ControlRecord& control, const EFI_TIME& value) {
  const EFI_TIME current = ReadFromVariable(control).value_or({});
  if (IsDate(control)) {
    const EFI_HII_DATE date{value.Year, FirstInRange(value.Month, current.Month, 1, 12),
                            FirstInRange(value.Day, current.Day, 1, 31)};
    return SetQuestionValue(control.variable, control.offset, BytesOf(date));
  }
  const EFI_HII_TIME time{FirstInRange(value.Hour, current.Hour, 0, 23),
                          FirstInRange(value.Minute, current.Minute, 0, 59),
                          FirstInRange(value.Second, current.Second, 0, 59)};
  return SetQuestionValue(control.variable, control.offset, BytesOf(time));
}

}  // namespace

Result<EFI_TIME> GetDateTimeValue(const ControlRecord& control) {
  EFI_TIME time{};
  bool enabled = false;
  bool pending = false;
  switch (StorageOf(control)) {
    case DateTimeStorage::Variable:
      return ReadFromVariable(control);
    case DateTimeStorage::Clock:
      TRY(Runtime().GetTime(&time, nullptr));
      return time;
    case DateTimeStorage::WakeUpTimer:
      TRY(Runtime().GetWakeupTime(&enabled, &pending, &time));
      return time;
    default:
      return Error(EFI_UNSUPPORTED);
  }
}

EFI_STATUS SetDateTimeValue(const ControlRecord& control, const EFI_TIME& time) {
  switch (StorageOf(control)) {
    case DateTimeStorage::Variable:
      return WriteToVariable(control, time);
    case DateTimeStorage::Clock:
      return Runtime().SetTime(&time);
    case DateTimeStorage::WakeUpTimer:
      return Runtime().SetWakeupTime(true, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

}  // namespace engine
