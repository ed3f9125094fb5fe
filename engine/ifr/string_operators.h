#pragma once

#include "engine/ifr/expr_value.h"

namespace engine {

// The operators that take or make a string and need no form set.
bool IsStringOperator(IfrOp code);

// Pops the operator's operands and returns its result. An operand of the wrong type is
// EFI_UNSUPPORTED, and a string that cannot be read EFI_NOT_FOUND.
Result<ExprValue> ApplyStringOperator(Opcode opcode, ValueStack& stack);

}  // namespace engine
