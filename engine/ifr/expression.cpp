#include "engine/ifr/expression.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "engine/hii/strings.h"
#include "engine/ifr/conditions.h"
#include "engine/ifr/fields.h"
#include "engine/ifr/string_operators.h"
#include "engine/model/form_set_database.h"
#include "engine/model/ref_targets.h"
#include "engine/variables/question_value.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

using Type = ExprValue::Type;

constexpr uint16_t kUefiVersion = 0x0231;

// Rules can refer to each other, so an evaluation needs bounds that its length does not give.
constexpr size_t kMaxSteps = 8192;
constexpr size_t kMaxRuleDepth = 8;

size_t NumberWidth(const ControlRecord& question) {
  return std::min(GetQuestionWidth(question.opcode()), sizeof(uint64_t));
}

Result<ExprValue> ReadNumber(const ControlRecord& question) {
  return ExprValue::Number(
      TRY(GetQuestionNumber(question.variable, question.offset, NumberWidth(question))));
}

// The value that THIS has inside a check, which for a string question is its text.
Result<ExprValue> ReadCheckedQuestion(const ControlRecord& check) {
  const auto found = FindQuestion(check.page, check.checked_question);
  if (!found) return Error(EFI_NOT_FOUND);
  const ControlRecord& question = **found;
  if (question.type != ControlType::String) return ReadNumber(question);
  Bytes stored(GetQuestionWidth(question.opcode()));
  TRY(GetQuestionValue(question.variable, question.offset, stored));
  std::u16string text = platform::Ucs2Field(stored);
  if (text.empty()) return Error(EFI_NOT_STARTED);
  return ExprValue::String(std::move(text));
}

// The first operand of an opcode that has a single one.
uint16_t IdOf(Opcode opcode) { return opcode.As<uint16_t>(sizeof(EFI_IFR_OP_HEADER)); }

// Runs one expression, which is in postfix order, over a stack of its own.
class Evaluator {
 public:
  Evaluator(const ControlRecord& control, size_t& steps, size_t rule_depth)
      : control_(control), steps_(steps), rule_depth_(rule_depth) {}

  Result<ExprValue> Run(Opcode opener) {
    for (Opcode opcode = opener.Next();; opcode = opcode.Next()) {
      if (++steps_ > kMaxSteps) return Error(EFI_OUT_OF_RESOURCES);
      ExprValue value = TRY(Step(opcode));
      if (abandoned_) return ExprValue();
      if (ended_) break;
      stack_.PushValue(std::move(value));
    }
    ExprValue result = TRY(stack_.PopValue());
    if (!stack_.empty()) return Error(EFI_INVALID_PARAMETER);
    return result;
  }

 private:
  // The value that the opcode pushes. The first opcode that is no operator ends the expression.
  Result<ExprValue> Step(Opcode opcode) {
    const IfrOp code = opcode.code();
    switch (code) {
      case IfrOp::EqIdVal:
      case IfrOp::EqIdValList:
        return EqualsConstant(opcode);
      case IfrOp::EqIdId:
        return QuestionsEqual(opcode.As<EFI_IFR_EQ_ID_ID>());
      case IfrOp::And:
      case IfrOp::Or:
        return Connect(code);
      case IfrOp::Not:
        return ExprValue::Boolean(!TRY(PopBoolean()));
      case IfrOp::BitwiseNot:
        return Complement();
      case IfrOp::Conditional:
        return Choose();
      case IfrOp::Dup:
        return Duplicate();
      case IfrOp::True:
      case IfrOp::False:
        return ExprValue::Boolean(code == IfrOp::True);
      case IfrOp::Zero:
      case IfrOp::One:
        return ExprValue::Number(code == IfrOp::One ? 1 : 0, Type::U8);
      case IfrOp::Ones:
        return ExprValue::Number(UINT64_MAX);
      case IfrOp::Version:
        return ExprValue::Number(kUefiVersion, Type::U16);
      case IfrOp::Undefined:
        return ExprValue();
      case IfrOp::This:
        return control_.IsCheck() ? ReadCheckedQuestion(control_) : Question(control_.question_id);
      case IfrOp::QuestionRef1:
        return Question(IdOf(opcode));
      case IfrOp::QuestionRef2:
        return Question(TRY(PopId()));
      case IfrOp::QuestionRef3:
        return QuestionElsewhere(opcode.As<EFI_IFR_QUESTION_REF3>());
      case IfrOp::StringRef1:
        return String(IdOf(opcode));
      case IfrOp::StringRef2:
        return StringOrEmpty(TRY(PopId()));
      case IfrOp::RuleRef:
        return Rule(opcode.As<EFI_IFR_RULE>().RuleId);
      default:
        return StepByFamily(opcode);
    }
  }

  Result<ExprValue> StepByFamily(Opcode opcode) {
    const IfrOp code = opcode.code();
    if (auto constant = GetIntegerConstant(opcode)) return std::move(*constant);
    if (IsComparison(code) || IsArithmetic(code)) {
      const ExprValue right = TRY(stack_.PopValue());
      const ExprValue left = TRY(stack_.PopValue());
      if (IsArithmetic(code)) return Calculate(code, left, right);
      return ExprValue::Boolean(ApplyExprOperator(code, TRY(CompareExprValues(left, right))));
    }
    if (IsStringOperator(code)) return ApplyStringOperator(opcode, stack_);
    ended_ = true;
    return ExprValue();
  }

  Result<bool> PopBoolean() {
    const ExprValue value = TRY(stack_.PopValue());
    if (value.type != Type::Boolean) return Error(EFI_INVALID_PARAMETER);
    return value.IsTrue();
  }

  Result<uint16_t> PopId() {
    const ExprValue value = TRY(stack_.PopValue());
    if (!value.IsNumber() || value.number > UINT16_MAX) return Error(EFI_NOT_FOUND);
    return static_cast<uint16_t>(value.number);
  }

  Result<ExprValue> Question(uint16_t id) const { return GetQuestionValueById(id, control_.page); }

  Result<ExprValue> EqualsConstant(Opcode opcode) const {
    const uint64_t value = TRY(Question(IdOf(opcode))).number;
    if (opcode.code() == IfrOp::EqIdVal) {
      return ExprValue::Boolean(value == opcode.As<EFI_IFR_EQ_ID_VAL>().Value);
    }
    std::vector<uint16_t> list = ReadArray<uint16_t>(opcode.From(ComparedValuePosition(opcode)));
    list.resize(std::min<size_t>(list.size(), opcode.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength));
    return ExprValue::Boolean(std::count(list.begin(), list.end(), static_cast<uint16_t>(value)) >
                              0);
  }

  Result<ExprValue> QuestionsEqual(const EFI_IFR_EQ_ID_ID& ids) const {
    const uint64_t first = TRY(Question(ids.QuestionId1)).number;
    return ExprValue::Boolean(first == TRY(Question(ids.QuestionId2)).number);
  }

  Result<ExprValue> Connect(IfrOp code) {
    const bool right = TRY(PopBoolean());
    const bool left = TRY(PopBoolean());
    return ExprValue::Boolean(code == IfrOp::And ? left && right : left || right);
  }

  Result<ExprValue> Complement() {
    const ExprValue value = TRY(stack_.PopValue());
    if (!value.IsScalar()) return Error(EFI_INVALID_PARAMETER);
    return ExprValue::Number(~value.number);
  }

  Result<ExprValue> Choose() {
    ExprValue when_false = TRY(stack_.PopValue());
    ExprValue when_true = TRY(stack_.PopValue());
    return std::move(TRY(PopBoolean()) ? when_true : when_false);
  }

  Result<ExprValue> Duplicate() {
    ExprValue value = TRY(stack_.PopValue());
    stack_.PushValue(value);
    return value;
  }

  Result<ExprValue> QuestionElsewhere(const EFI_IFR_QUESTION_REF3& where) {
    const uint16_t id = TRY(PopId());
    if (!where.FormSetGuid.IsNull()) {
      return GetQuestionValueById(id, TRY(FindFormSetByGuid(where.FormSetGuid)));
    }
    if (where.DevicePath == 0) return Question(id);
    const auto path = GetHiiString(control_.handle, where.DevicePath);
    const auto pages = path ? FindPagesByDevicePath(*path) : std::vector<PageIndex>();
    if (pages.size() == 1) return GetQuestionValueById(id, pages.front());
    abandoned_ = true;
    return ExprValue();
  }

  ExprValue String(EFI_STRING_ID id) const {
    return {Type::String, id, id != 0 ? GetHiiString(control_.handle, id) : std::nullopt};
  }

  ExprValue StringOrEmpty(EFI_STRING_ID id) const {
    ExprValue value = String(id);
    return value.text ? value : ExprValue::String(u"");
  }

  Result<ExprValue> Rule(uint8_t id) {
    const auto rule = FindRule(control_.page, id);
    if (!rule) return Error(EFI_NOT_FOUND);
    if (rule_depth_ == kMaxRuleDepth) return Error(EFI_OUT_OF_RESOURCES);
    return Evaluator(control_, steps_, rule_depth_ + 1).Run((*rule)->opcode());
  }

  const ControlRecord& control_;
  size_t& steps_;
  size_t rule_depth_;
  ValueStack stack_;
  bool ended_ = false;
  bool abandoned_ = false;
};

}  // namespace

Result<ExprValue> EvaluateExpression(const ControlRecord& control, Opcode opener) {
  const IfrOp code = opener.code();
  if (!IsCondition(code) && !IsCheck(code) && code != IfrOp::Value) return ExprValue();
  size_t steps = 0;
  return Evaluator(control, steps, 0).Run(opener);
}

Result<ExprValue> GetQuestionValueById(uint16_t question_id, PageIndex page) {
  const auto question = FindQuestion(page, question_id);
  if (!question) return Error(EFI_NOT_FOUND);
  return ReadNumber(**question);
}

EFI_STATUS SetQuestionValueById(uint16_t question_id, PageIndex page, const ExprValue& value) {
  const auto found = FindQuestion(page, question_id);
  if (!found) return EFI_NOT_FOUND;
  const ControlRecord& question = **found;
  return SetQuestionNumber(question.variable, question.offset, NumberWidth(question), value.number);
}

}  // namespace engine
