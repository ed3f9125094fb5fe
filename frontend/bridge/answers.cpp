#include "frontend/bridge/answers.h"

#include <algorithm>

#include "boot/options/deletion.h"
#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/state.h"
#include "engine/storage/date_time.h"
#include "engine/variables/question_value.h"
#include "platform/text/strings.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;
using engine::EngineVariable;
using engine::Option;
using gui::ItemValue;
using gui::ValueKind;

std::u16string TextOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0 || id == engine::kNoString) return {};
  return engine::GetHiiString(handle, id).value_or(u"");
}

bool DeletesOption(const ControlRecord& control) {
  return control.variable == EngineVariable::DeleteBootOption ||
         control.variable == EngineVariable::DeleteDriverOption;
}

ValueKind NumberKind(const ControlRecord& control) {
  const bool is_signed = engine::GetNumberFormat(control.opcode()) == engine::NumberFormat::Signed;
  switch (engine::GetStorageWidth(control)) {
    case sizeof(uint8_t):
      return is_signed ? ValueKind::Signed8 : ValueKind::Unsigned8;
    case sizeof(uint16_t):
      return is_signed ? ValueKind::Signed16 : ValueKind::Unsigned16;
    case sizeof(uint32_t):
      return is_signed ? ValueKind::Signed32 : ValueKind::Unsigned32;
    default:
      return is_signed ? ValueKind::Signed64 : ValueKind::Unsigned64;
  }
}

Result<uint64_t> ReadNumber(const ControlRecord& control,
                            engine::ValueSource source = engine::ValueSource::Working) {
  return engine::GetQuestionNumber(control.variable, control.offset,
                                   engine::GetStorageWidth(control), source);
}

// Values are compared at the question's width.
std::optional<size_t> FindOption(std::span<const Option> options, uint64_t value, size_t width) {
  const uint64_t mask = width < sizeof value ? (uint64_t{1} << 8 * width) - 1 : ~uint64_t{0};
  for (size_t i = 0; i < options.size(); ++i) {
    if (((options[i].value ^ value) & mask) == 0) return i;
  }
  return std::nullopt;
}

size_t RepairChoice(const ControlRecord& control, std::span<const Option> options) {
  const size_t width = engine::GetStorageWidth(control);
  const auto store = [&](size_t index) {
    return engine::SetQuestionNumber(control.variable, control.offset, width, options[index].value);
  };
  if (control.default_width != 0) {
    const auto standard = ReadNumber(control, engine::ValueSource::StandardDefaults);
    const auto index = standard ? FindOption(options, *standard, width) : std::nullopt;
    if (index && !IsError(store(*index))) return *index;
  }
  const auto is_lower = [](const Option& a, const Option& b) { return a.value < b.value; };
  const size_t lowest =
      std::min_element(options.begin(), options.end(), is_lower) - options.begin();
  store(lowest);
  return lowest;
}

size_t GetChoice(const ControlRecord& control) {
  const std::vector<Option> options = engine::CollectOneOfOptions(control);
  const auto value = ReadNumber(control);
  if (options.empty() || !value || DeletesOption(control)) return 0;
  if (const auto index = FindOption(options, *value, engine::GetStorageWidth(control))) {
    return *index;
  }
  return engine::IsOrderVariable(control.variable) ? 0 : RepairChoice(control, options);
}

std::u16string GetStoredText(const ControlRecord& control) {
  Bytes field(engine::GetStorageWidth(control));
  engine::GetQuestionValue(control.variable, control.offset, field);
  return platform::Ucs2Field(field);
}

EFI_STATUS AskDriver(const ControlRecord& control) {
  if (!control.flags.callback) return EFI_SUCCESS;
  return engine::RunQuestionCallback(control, control.question_id, engine::CallbackMode::Change);
}

EFI_STATUS CommitBytes(const ControlRecord& control, ByteSpan value) {
  engine::SnapshotQuestionValue(&control);
  TRY(engine::SetQuestionValue(control.variable, control.offset, value));
  TRY(AskDriver(control));
  if (control.flags.reset_required) engine::State().reset_required = true;
  return EFI_SUCCESS;
}

EFI_STATUS CommitNumber(const ControlRecord& control, uint64_t number) {
  const size_t width = std::min(engine::GetStorageWidth(control), sizeof number);
  return CommitBytes(control, BytesOf(number).first(width));
}

EFI_STATUS CommitText(const ControlRecord& control, const std::u16string& text) {
  Bytes field = Copy(ElementBytes(text));
  field.resize(engine::GetStorageWidth(control));
  return CommitBytes(control, field);
}

EFI_STATUS CommitChoice(const ControlRecord& control, uint64_t index) {
  const std::vector<Option> options = engine::CollectOneOfOptions(control);
  if (index >= options.size()) return EFI_INVALID_PARAMETER;
  TRY(CommitNumber(control, options[index].value));
  // The first option of these two only invites a choice.
  if (index == 0 || !DeletesOption(control)) return EFI_SUCCESS;
  const auto number = static_cast<uint16_t>(options[index].value);
  if (control.variable == EngineVariable::DeleteBootOption) return boot::DeleteBootOption(number);
  boot::DeleteDriverOption(number);
  return EFI_SUCCESS;
}

EFI_STATUS CommitMoment(const ControlRecord& control, const EFI_TIME& edited) {
  EFI_TIME time = engine::GetDateTimeValue(control).value_or(edited);
  if (control.type == ControlType::Date) {
    time.Year = edited.Year;
    time.Month = edited.Month;
    time.Day = edited.Day;
  } else {
    time.Hour = edited.Hour;
    time.Minute = edited.Minute;
    time.Second = edited.Second;
  }
  if (engine::GetDateTimeStorage(control.opcode()) != engine::DateTimeStorage::Variable) {
    return engine::SetDateTimeValue(control, time);
  }
  engine::SnapshotQuestionValue(&control);
  TRY(engine::SetDateTimeValue(control, time));
  return AskDriver(control);
}

}  // namespace

std::u16string GetPromptText(const ControlRecord& control) {
  return TextOf(control.handle, control.prompt);
}

std::u16string GetHelpText(const ControlRecord& control) {
  return TextOf(control.handle, control.help);
}

gui::WidgetState GetControlWidgetState(const ControlRecord& control) {
  const engine::ControlState state = engine::GetControlState(control);
  if (state == engine::ControlState::Suppressed) return gui::WidgetState::Hidden;
  const bool locked = state == engine::ControlState::GreyedOut || control.flags.read_only;
  return locked ? gui::WidgetState::Disabled : gui::WidgetState::Normal;
}

ValueKind GetAnswerKind(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Text:
    case ControlType::String:
      return ValueKind::Text;
    case ControlType::Date:
      return ValueKind::Date;
    case ControlType::Time:
      return ValueKind::Time;
    case ControlType::OneOf:
      return ValueKind::Choice;
    case ControlType::Checkbox:
      return ValueKind::Checkbox;
    case ControlType::Numeric:
      return NumberKind(control);
    default:
      return ValueKind::None;
  }
}

gui::ItemList GetAnswerList(const ControlRecord& control) {
  const engine::Opcode opcode = control.opcode();
  switch (control.type) {
    case ControlType::OneOf: {
      gui::ChoiceList list;
      for (const Option& option : engine::CollectOneOfOptions(control)) {
        list.options.push_back(TextOf(control.handle, option.text));
      }
      return list;
    }
    case ControlType::Numeric:
      return gui::NumberLimits{engine::GetQuestionMinimum(opcode),
                               engine::GetQuestionMaximum(opcode), engine::GetQuestionStep(opcode),
                               static_cast<gui::NumericDisplay>(engine::GetNumberFormat(opcode))};
    case ControlType::String:
    case ControlType::Password:
      return gui::TextLimits{static_cast<uint16_t>(engine::GetQuestionMinimum(opcode)),
                             static_cast<uint16_t>(engine::GetQuestionMaximum(opcode))};
    default:
      return {};
  }
}

ItemValue GetAnswer(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Text:
      return TextOf(control.handle, engine::GetSecondTextStringId(control.opcode()));
    case ControlType::Date:
    case ControlType::Time: {
      const auto time = engine::GetDateTimeValue(control);
      return time ? ItemValue(*time) : ItemValue();
    }
    case ControlType::OneOf:
      return GetChoice(control);
    case ControlType::Checkbox:
    case ControlType::Numeric:
      return ReadNumber(control).value_or(0);
    case ControlType::String:
      return GetStoredText(control);
    default:
      return {};
  }
}

EFI_STATUS CommitAnswer(const ControlRecord& control, const ItemValue& value) {
  if (const EFI_TIME* time = value.AsTime()) return CommitMoment(control, *time);
  if (const std::u16string* text = value.AsText()) return CommitText(control, *text);
  const std::optional<uint64_t> number = value.AsNumber();
  if (!number) return EFI_INVALID_PARAMETER;
  return control.type == ControlType::OneOf ? CommitChoice(control, *number)
                                            : CommitNumber(control, *number);
}

}  // namespace frontend
