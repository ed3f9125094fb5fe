#pragma once

#include "engine/ifr/opcode.h"

namespace engine {

// SUPPRESS_IF, GRAYOUT_IF and DISABLE_IF.
bool IsCondition(IfrOp code);
// INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsCheck(IfrOp code);

// The EQ_ID_VAL or EQ_ID_VAL_LIST with which a SUPPRESS_IF or GRAYOUT_IF begins, if it does.
Opcode GetLeadingComparison(Opcode condition);

// Where in such a comparison its first constant is.
size_t ComparedValuePosition(Opcode comparison);

// An action suppressed by a comparison with this constant has its prompt driven by its driver.
inline constexpr uint16_t kPromptDrivenValue = 11;
inline constexpr uint16_t kNoCompareValue = 0xFFFF;

// The constant of the first EQ_ID_VAL anywhere in the innermost SUPPRESS_IF around `position`.
// Gives kNoCompareValue unless `condition`, the outermost condition, is a SUPPRESS_IF too.
uint16_t GetSuppressCompareValue(Opcode condition, Opcode position);

}  // namespace engine
