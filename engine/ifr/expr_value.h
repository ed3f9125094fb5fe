#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/ifr/opcode.h"

namespace engine {

// A value of an IFR expression. A string carries its text, so evaluating adds no HII strings.
struct ExprValue {
  // Numbered like EFI_IFR_TYPE_.
  enum class Type : uint8_t { U8, U16, U32, U64, Boolean, Time, Date, String, Undefined };

  static ExprValue Number(uint64_t number, Type type = Type::U64) { return {type, number, {}}; }
  static ExprValue Boolean(bool truth) { return Number(truth ? 1 : 0, Type::Boolean); }
  static ExprValue String(std::u16string text) { return {Type::String, 0, std::move(text)}; }

  bool IsNumber() const { return type <= Type::U64; }
  // A number, boolean, time or date.
  bool IsScalar() const { return type < Type::String; }
  bool IsTrue() const { return IsScalar() && number != 0; }

  // The value as a question of that width stores it; empty when it is undefined or its text is
  // missing.
  Bytes ToBytes(size_t width) const;

  Type type = Type::Undefined;
  uint64_t number = 0;                 // For a string of the form set, its id.
  std::optional<std::u16string> text;  // Empty when that string cannot be read.
};

// Negative, zero or positive as `a` is less than, equal to or greater than `b`; numbers are
// unsigned. EFI_INVALID_PARAMETER for values that cannot be compared.
Result<int> CompareExprValues(const ExprValue& a, const ExprValue& b);

// The six comparisons.
bool IsComparison(IfrOp code);
// Whether a comparison holds for the result of CompareExprValues.
bool ApplyExprOperator(IfrOp comparison, int order);

// The arithmetic, bitwise and shift operators with two operands.
bool IsArithmetic(IfrOp code);
// EFI_INVALID_PARAMETER for an operand that is no scalar, and for a division by zero.
Result<ExprValue> Calculate(IfrOp code, const ExprValue& left, const ExprValue& right);

// The value of a UINT8, UINT16, UINT32 or UINT64 opcode.
std::optional<ExprValue> GetIntegerConstant(Opcode opcode);

// The operands of an expression under evaluation.
class ValueStack {
 public:
  void PushValue(ExprValue value) { values_.push_back(std::move(value)); }
  // EFI_ACCESS_DENIED when the stack is empty.
  Result<ExprValue> PopValue();
  bool empty() const { return values_.empty(); }

 private:
  std::vector<ExprValue> values_;
};

}  // namespace engine
