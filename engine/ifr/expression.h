#pragma once

#include "engine/ifr/expr_value.h"
#include "engine/model/control_record.h"

namespace engine {

// Evaluates the expression of a condition, a check or a VALUE for `control`, over the working
// cache. Any other `opener` gives an undefined value. For a default that is computed, `opener` is
// `control.opcode().Find(IfrOp::Default).Find(IfrOp::Value)`.
Result<ExprValue> EvaluateExpression(const ControlRecord& control, Opcode opener);

// The first eight bytes of the answer to a question of the page or of its form set, as a number.
Result<ExprValue> GetQuestionValueById(uint16_t question_id, PageIndex page);
EFI_STATUS SetQuestionValueById(uint16_t question_id, PageIndex page, const ExprValue& value);

}  // namespace engine
