#include "engine/ifr/expr_value.h"

namespace engine {

Bytes ExprValue::ToBytes(size_t width) const {
  if (!IsScalar() && !text) return {};
  Bytes bytes = Copy(IsScalar() ? BytesOf(number) : ElementBytes(*text));
  bytes.resize(width);
  return bytes;
}

Result<int> CompareExprValues(const ExprValue& a, const ExprValue& b) {
  if (a.IsScalar() && b.IsScalar()) return a.number < b.number ? -1 : int{a.number > b.number};
  if (a.type != ExprValue::Type::String || b.type != ExprValue::Type::String) {
    return Error(EFI_INVALID_PARAMETER);
  }
  if (a.number != 0 && a.number == b.number) return 0;
  if (!a.text || !b.text) return Error(EFI_INVALID_PARAMETER);
  return a.text->compare(*b.text);
}

bool IsComparison(IfrOp code) { return code >= IfrOp::Equal && code <= IfrOp::LessEqual; }

bool ApplyExprOperator(IfrOp comparison, int order) {
  switch (comparison) {
    case IfrOp::Equal:
      return order == 0;
    case IfrOp::NotEqual:
      return order != 0;
    case IfrOp::GreaterThan:
      return order > 0;
    case IfrOp::GreaterEqual:
      return order >= 0;
    case IfrOp::LessThan:
      return order < 0;
    default:
      return order <= 0;
  }
}

bool IsArithmetic(IfrOp code) {
  return code >= IfrOp::BitwiseAnd && code <= IfrOp::Modulo && code != IfrOp::BitwiseNot;
}

Result<ExprValue> Calculate(IfrOp code, const ExprValue& left, const ExprValue& right) {
  if (!left.IsScalar() || !right.IsScalar()) return Error(EFI_INVALID_PARAMETER);
  constexpr uint64_t kShiftMask = 63;
  const uint64_t a = left.number;
  const uint64_t b = right.number;
  const auto low_b = static_cast<uint32_t>(b);
  switch (code) {
    case IfrOp::BitwiseAnd:
      return ExprValue::Number(a & b);
    case IfrOp::BitwiseOr:
      return ExprValue::Number(a | b);
    case IfrOp::ShiftLeft:
      return ExprValue::Number(a << (b & kShiftMask));
    case IfrOp::ShiftRight:
      return ExprValue::Number(a >> (b & kShiftMask));
    case IfrOp::Add:
      return ExprValue::Number(a + b);
    case IfrOp::Subtract:
      return ExprValue::Number(a - b);
    case IfrOp::Multiply:
      return ExprValue::Number(a * low_b);
    default:
      if (low_b == 0) return Error(EFI_INVALID_PARAMETER);
      return ExprValue::Number(code == IfrOp::Divide ? a / low_b : a % low_b);
  }
}

std::optional<ExprValue> GetIntegerConstant(Opcode opcode) {
  if (opcode.code() < IfrOp::Uint8 || opcode.code() > IfrOp::Uint64) return std::nullopt;
  const int type = Raw(opcode.code()) - Raw(IfrOp::Uint8);
  return ExprValue::Number(opcode.Number(sizeof(EFI_IFR_OP_HEADER), size_t{1} << type),
                           static_cast<ExprValue::Type>(type));
}

Result<ExprValue> ValueStack::PopValue() {
  if (values_.empty()) return Error(EFI_ACCESS_DENIED);
  ExprValue value = std::move(values_.back());
  values_.pop_back();
  return value;
}

}  // namespace engine
