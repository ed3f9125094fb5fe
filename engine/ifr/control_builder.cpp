#include "engine/ifr/control_builder.h"

#include <algorithm>

#include "engine/ifr/conditions.h"
#include "engine/ifr/expr_value.h"
#include "engine/ifr/fields.h"

namespace engine {
namespace {

constexpr Guid kMarkedCheckboxGuid{"7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"};
constexpr uint8_t kTicksPerSecond = 5;
constexpr size_t kMaxDefaultEntries = UINT8_MAX;

ControlType GetCheckboxType(Opcode checkbox) {
  for (const Opcode opcode : checkbox.Descendants()) {
    if (opcode.code() == IfrOp::Guid &&
        opcode.As<Guid>(offsetof(EFI_IFR_GUID, Identifier)) == kMarkedCheckboxGuid) {
      return ControlType::MarkedCheckbox;
    }
  }
  return ControlType::Checkbox;
}

Bytes ValueAt(Opcode opcode, size_t position, size_t width) {
  Bytes value = Copy(opcode.From(position));
  value.resize(width);
  return value;
}

// The value of a default whose expression is nothing but a number.
Bytes ConstantOfExpression(Opcode default_opcode) {
  const Opcode value = default_opcode.Next();
  if (!default_opcode.opens_scope() || value.code() != IfrOp::Value) return {};
  const auto constant = GetIntegerConstant(value.Next());
  if (!constant || value.Next().Next().code() != IfrOp::End) return {};
  return constant->ToBytes(GetValueTypeWidth(Raw(constant->type)));
}

void ReadQuestionHeader(ControlRecord& control, Opcode question) {
  const auto header = question.As<EFI_IFR_QUESTION_HEADER>();
  control.question_id = header.QuestionId;
  control.flags.read_only |= (header.Flags & EFI_IFR_FLAG_READ_ONLY) != 0;
  control.flags.callback = (header.Flags & EFI_IFR_FLAG_CALLBACK) != 0;
  control.flags.reset_required = (header.Flags & EFI_IFR_FLAG_RESET_REQUIRED) != 0;

  if (question.code() == IfrOp::Checkbox) {
    const uint8_t flags = question.As<EFI_IFR_CHECKBOX>().Flags;
    control.standard_default = {(flags & EFI_IFR_CHECKBOX_DEFAULT) != 0};
    control.manufacturing_default = {(flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0};
  }
  if (GetDateTimeStorage(question) == DateTimeStorage::Clock) {
    control.flags.refresh_period = kTicksPerSecond;
  }
  if (question.code() == IfrOp::Action &&
      GetSuppressCompareValue(control.condition(), question) == kPromptDrivenValue) {
    control.flags.refresh_period = 1;
  }
}

void ReadOption(ControlRecord& control, Opcode option) {
  const uint8_t flags = option.As<EFI_IFR_ONE_OF_OPTION>().Flags;
  if ((flags & EFI_IFR_OPTION_DEFAULT) != 0) control.standard_default = DecodeDefaultValue(option);
  if ((flags & EFI_IFR_OPTION_DEFAULT_MFG) != 0) {
    control.manufacturing_default = DecodeDefaultValue(option);
  }
}

void ReadDefault(ControlRecord& control, Opcode opcode) {
  const auto fields = opcode.As<EFI_IFR_DEFAULT>();
  const bool scoped_reference = opcode.opens_scope() && fields.Type > EFI_IFR_TYPE_BUFFER;
  Bytes value = scoped_reference ? Bytes() : DecodeDefaultValue(opcode);
  if (value.empty()) {
    control.flags.default_from_expression |= scoped_reference || fields.Type == EFI_IFR_TYPE_OTHER;
  } else {
    control.default_width = value.size();
    if (fields.DefaultId == kStandardDefaultId) control.standard_default = value;
    if (fields.DefaultId == kManufacturingDefaultId) control.manufacturing_default = value;
  }
  if (control.defaults.size() < kMaxDefaultEntries) {
    control.defaults.push_back({fields.DefaultId, std::move(value)});
  }
}

void ReadScope(ControlRecord& control, Opcode statement) {
  for (const Opcode opcode : statement.Descendants()) {
    switch (opcode.code()) {
      case IfrOp::OneOfOption:
        ReadOption(control, opcode);
        break;
      case IfrOp::Default:
        ReadDefault(control, opcode);
        break;
      case IfrOp::Locked:
        control.flags.read_only = true;
        break;
      case IfrOp::Refresh:
        control.flags.refresh_period =
            std::min(opcode.As<EFI_IFR_REFRESH>().RefreshInterval * kTicksPerSecond, UINT8_MAX);
        break;
      case IfrOp::RefreshId:
        control.flags.refreshed_by_event = true;
        break;
      case IfrOp::VarstoreDevice:
        control.device_path = opcode.As<EFI_IFR_VARSTORE_DEVICE>().DevicePath;
        break;
      default:
        break;
    }
  }
}

// Questions of a fixed size decide the width of their defaults; for the rest the last default does.
void FitDefaults(ControlRecord& control, Opcode opcode) {
  const IfrOp code = opcode.code();
  if (code == IfrOp::OneOf || code == IfrOp::Numeric || code == IfrOp::Checkbox ||
      code == IfrOp::OrderedList) {
    control.default_width = GetStorageWidth(opcode);
  }
  control.standard_default.resize(control.default_width);
  control.manufacturing_default.resize(control.default_width);
  for (DefaultEntry& entry : control.defaults) entry.value.resize(control.default_width);
}

}  // namespace

std::optional<ControlType> GetControlType(Opcode opcode) {
  static constexpr std::pair<IfrOp, ControlType> kTypes[] = {
      {IfrOp::Subtitle, ControlType::Subtitle},
      {IfrOp::Text, ControlType::Text},
      {IfrOp::OneOf, ControlType::OneOf},
      {IfrOp::Numeric, ControlType::Numeric},
      {IfrOp::Password, ControlType::Password},
      {IfrOp::Action, ControlType::Action},
      {IfrOp::ResetButton, ControlType::ResetButton},
      {IfrOp::Ref, ControlType::Submenu},
      {IfrOp::NoSubmitIf, ControlType::NoSubmitCheck},
      {IfrOp::InconsistentIf, ControlType::InconsistencyCheck},
      {IfrOp::Rule, ControlType::Rule},
      {IfrOp::Date, ControlType::Date},
      {IfrOp::Time, ControlType::Time},
      {IfrOp::String, ControlType::String},
      {IfrOp::OrderedList, ControlType::OrderedList},
      {IfrOp::Locked, ControlType::None},
      {IfrOp::ModalTag, ControlType::None},
  };
  const IfrOp wanted = opcode.code();
  if (wanted == IfrOp::Checkbox) return GetCheckboxType(opcode);
  for (const auto& [code, type] : kTypes) {
    if (code == wanted) return type;
  }
  return std::nullopt;
}

void BuildControlRecord(ControlRecord& control) {
  const Opcode opcode = control.opcode();
  const bool is_caption = opcode.code() == IfrOp::Text || opcode.code() == IfrOp::Subtitle;
  control.prompt =
      is_caption ? opcode.As<EFI_IFR_STATEMENT_HEADER>().Prompt : GetPromptStringId(opcode);
  control.help = GetHelpStringId(opcode);
  if (opcode.code() == IfrOp::Rule) control.question_id = opcode.As<EFI_IFR_RULE>().RuleId;
  if (IsQuestion(opcode.code())) ReadQuestionHeader(control, opcode);
  ReadScope(control, opcode);
  FitDefaults(control, opcode);
}

Bytes DecodeDefaultValue(Opcode opcode) {
  const bool is_option = opcode.code() == IfrOp::OneOfOption;
  const size_t position = is_option ? sizeof(EFI_IFR_ONE_OF_OPTION) : sizeof(EFI_IFR_DEFAULT);
  const uint8_t type =
      is_option ? opcode.As<EFI_IFR_ONE_OF_OPTION>().Type : opcode.As<EFI_IFR_DEFAULT>().Type;
  if (type == EFI_IFR_TYPE_BUFFER) return Copy(opcode.From(position));
  if (type == EFI_IFR_TYPE_OTHER) return ConstantOfExpression(opcode);
  return ValueAt(opcode, position, GetValueTypeWidth(type));
}

}  // namespace engine
