#pragma once

#include "engine/ifr/expr_value.h"
#include "engine/model/control_record.h"

namespace engine {

// Evaluates the expression of a READ, WRITE or VALUE of a question on a standard form-map page.
// Its GET and SET opcodes read and write the working cache. Undefined when it has no result.
ExprValue EvaluateStorageExpression(Opcode opener, const ControlRecord& control);

}  // namespace engine
