#include "engine/ifr/fields.h"

#include "engine/ifr/conditions.h"

namespace engine {
namespace {

enum class Limit { Minimum, Maximum, Step };

bool HasPrompt(IfrOp code) { return IsQuestion(code) || code == IfrOp::ResetButton; }

size_t NumberWidth(Opcode opcode) {
  return size_t{1} << (opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
}

uint64_t NumericLimit(Opcode opcode, Limit limit) {
  const size_t width = NumberWidth(opcode);
  return opcode.Number(sizeof(EFI_IFR_NUMERIC) + Raw(limit) * width, width);
}

}  // namespace

bool IsQuestion(IfrOp code) {
  switch (code) {
    case IfrOp::OneOf:
    case IfrOp::Checkbox:
    case IfrOp::Numeric:
    case IfrOp::Password:
    case IfrOp::Action:
    case IfrOp::Ref:
    case IfrOp::Date:
    case IfrOp::Time:
    case IfrOp::String:
    case IfrOp::OrderedList:
      return true;
    default:
      return false;
  }
}

uint16_t GetQuestionId(Opcode opcode) {
  return IsQuestion(opcode.code()) ? opcode.As<EFI_IFR_QUESTION_HEADER>().QuestionId : 0;
}

EFI_STRING_ID GetPromptStringId(Opcode opcode) {
  return HasPrompt(opcode.code()) ? opcode.As<EFI_IFR_STATEMENT_HEADER>().Prompt : 0;
}

EFI_STRING_ID GetHelpStringId(Opcode opcode) {
  const bool has_help = HasPrompt(opcode.code()) || opcode.code() == IfrOp::Text;
  return has_help ? opcode.As<EFI_IFR_STATEMENT_HEADER>().Help : 0;
}

EFI_STRING_ID GetTitleStringId(Opcode opcode) {
  switch (opcode.code()) {
    case IfrOp::Form:
      return opcode.As<EFI_IFR_FORM>().FormTitle;
    case IfrOp::Subtitle:
      return opcode.As<EFI_IFR_STATEMENT_HEADER>().Prompt;
    case IfrOp::FormSet:
      return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default:
      return 0;
  }
}

EFI_STRING_ID GetSecondTextStringId(Opcode opcode) {
  return opcode.code() == IfrOp::Text ? opcode.As<EFI_IFR_TEXT>().TextTwo : 0;
}

uint64_t GetQuestionMinimum(Opcode opcode) {
  switch (opcode.code()) {
    case IfrOp::Numeric:
      return NumericLimit(opcode, Limit::Minimum);
    case IfrOp::Password:
      return opcode.As<EFI_IFR_PASSWORD>().MinSize;
    case IfrOp::String:
      return opcode.As<EFI_IFR_STRING>().MinSize;
    default:
      return 0;
  }
}

uint64_t GetQuestionMaximum(Opcode opcode) {
  switch (opcode.code()) {
    case IfrOp::Numeric:
      return NumericLimit(opcode, Limit::Maximum);
    case IfrOp::Password:
      return opcode.As<EFI_IFR_PASSWORD>().MaxSize;
    case IfrOp::String:
      return opcode.As<EFI_IFR_STRING>().MaxSize;
    default:
      return 0;
  }
}

uint64_t GetQuestionStep(Opcode opcode) {
  return opcode.code() == IfrOp::Numeric ? NumericLimit(opcode, Limit::Step) : 0;
}

size_t GetQuestionWidth(Opcode opcode) {
  switch (opcode.code()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return NumberWidth(opcode);
    case IfrOp::Checkbox:
      return 1;
    case IfrOp::Password:
    case IfrOp::String:
      return GetQuestionMaximum(opcode) * sizeof(char16_t);
    case IfrOp::Date:
      return sizeof(EFI_HII_DATE);
    case IfrOp::Time:
      return sizeof(EFI_HII_TIME);
    default:
      return 0;
  }
}

NumberFormat GetNumberFormat(Opcode opcode) {
  const uint8_t display = opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY;
  if (opcode.code() != IfrOp::Numeric || display > EFI_IFR_DISPLAY_UINT_HEX) {
    return NumberFormat::Hexadecimal;
  }
  return static_cast<NumberFormat>(display);
}

DateTimeStorage GetDateTimeStorage(Opcode opcode) {
  if (opcode.code() != IfrOp::Date && opcode.code() != IfrOp::Time) {
    return DateTimeStorage::Variable;
  }
  return static_cast<DateTimeStorage>(opcode.As<EFI_IFR_DATE_TIME>().Flags &
                                      EFI_QF_DATE_TIME_STORAGE);
}

size_t GetValueTypeWidth(uint8_t type) {
  if (type <= EFI_IFR_TYPE_NUM_SIZE_64) return size_t{1} << type;
  switch (type) {
    case EFI_IFR_TYPE_BOOLEAN:
      return 1;
    case EFI_IFR_TYPE_TIME:
      return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING:
      return sizeof(EFI_STRING_ID);
    case EFI_IFR_TYPE_REF:
      return sizeof(EFI_HII_REF);
    default:
      return 0;
  }
}

size_t GetOptionValueWidth(Opcode option) {
  const uint8_t type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? GetValueTypeWidth(type) : 1;
}

size_t GetStorageWidth(Opcode opcode) {
  if (opcode.code() != IfrOp::OrderedList) return GetQuestionWidth(opcode);
  return opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers *
         GetOptionValueWidth(opcode.Find(IfrOp::OneOfOption));
}

size_t GetScopeLength(Opcode opcode) {
  const bool measured = IsCondition(opcode.code()) || IsCheck(opcode.code());
  return measured ? opcode.EndOffset() - opcode.offset() : 0;
}

}  // namespace engine
