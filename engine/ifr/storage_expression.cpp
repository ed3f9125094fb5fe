#include "engine/ifr/storage_expression.h"

#include <algorithm>

#include "engine/ifr/expression.h"
#include "engine/ifr/fields.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/question_value.h"

namespace engine {
namespace {

using Type = ExprValue::Type;

// Any failure makes the whole expression undefined, so that nothing is stored on the strength of
// it.
class StorageEvaluator {
 public:
  explicit StorageEvaluator(const ControlRecord& control) : control_(control) {}

  Result<ExprValue> Run(Opcode opener) {
    // The expression is the opener's scope or, without one, the next opcode and its scope.
    const uint32_t end = (opener.opens_scope() ? opener : opener.Next()).EndOffset();
    for (Opcode opcode = opener.Next(); opcode && opcode.offset() < end;
         opcode = opcode.code() == IfrOp::Map ? opcode.NextSibling() : opcode.Next()) {
      TRY(Step(opcode));
    }
    return stack_.PopValue();
  }

 private:
  EFI_STATUS Step(Opcode opcode) {
    const IfrOp code = opcode.code();
    if (auto constant = GetIntegerConstant(opcode)) return Push(std::move(*constant));
    if (IsComparison(code) || IsArithmetic(code)) return Push(Combine(code));
    switch (code) {
      case IfrOp::Conditional:
        return Push(Choose());
      case IfrOp::This:
        return Push(GetQuestionValueById(control_.question_id, control_.page));
      case IfrOp::Map:
        return Push(Map(opcode));
      case IfrOp::Get:
        return Push(Get(opcode.As<EFI_IFR_GET_SET>()));
      case IfrOp::Set:
        return Push(Set(opcode.As<EFI_IFR_GET_SET>()));
      case IfrOp::Undefined:
        return EFI_ABORTED;
      default:
        return EFI_SUCCESS;
    }
  }

  EFI_STATUS Push(Result<ExprValue> value) {
    stack_.PushValue(TRY(std::move(value)));
    return EFI_SUCCESS;
  }

  Result<ExprValue> Combine(IfrOp code) {
    const ExprValue right = TRY(stack_.PopValue());
    const ExprValue left = TRY(stack_.PopValue());
    if (IsArithmetic(code)) return Calculate(code, left, right);
    const bool holds = ApplyExprOperator(code, TRY(CompareExprValues(left, right)));
    return ExprValue::Number(holds ? 1 : 0, Type::U8);
  }

  Result<ExprValue> Choose() {
    ExprValue when_false = TRY(stack_.PopValue());
    ExprValue when_true = TRY(stack_.PopValue());
    return std::move(TRY(stack_.PopValue()).IsTrue() ? when_true : when_false);
  }

  // The scope holds pairs of a constant to match and its result. Undefined when none matches.
  Result<ExprValue> Map(Opcode map) {
    const ExprValue value = TRY(stack_.PopValue());
    std::optional<ExprValue> match;
    for (const Opcode opcode : map.Descendants()) {
      auto constant = GetIntegerConstant(opcode);
      if (!constant) continue;
      if (match && value.IsScalar() && match->number == value.number) return std::move(*constant);
      match = match ? std::nullopt : std::move(constant);
    }
    return ExprValue();
  }

  static size_t WidthOf(const EFI_IFR_GET_SET& place) {
    return std::min(GetValueTypeWidth(place.VarStoreType), sizeof(uint64_t));
  }

  Result<ExprValue> Get(const EFI_IFR_GET_SET& place) const {
    const EngineVariable variable = TRY(FindVariableByVarstoreId(place.VarStoreId, control_));
    return ExprValue::Number(TRY(GetQuestionNumber(variable, place.VarStoreInfo, WidthOf(place))));
  }

  Result<ExprValue> Set(const EFI_IFR_GET_SET& place) {
    const EngineVariable variable = TRY(FindVariableByVarstoreId(place.VarStoreId, control_));
    ExprValue value = TRY(stack_.PopValue());
    if (value.type != Type::Undefined) {
      TRY(SetQuestionNumber(variable, place.VarStoreInfo, WidthOf(place), value.number));
    }
    return value;
  }

  const ControlRecord& control_;
  ValueStack stack_;
};

}  // namespace

ExprValue EvaluateStorageExpression(Opcode opener, const ControlRecord& control) {
  return StorageEvaluator(control).Run(opener).value_or({});
}

}  // namespace engine
