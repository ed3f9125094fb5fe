#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/result.h"

namespace engine {

struct ControlRecord;

// What a reset button does: gives every question on the control's page its default of one default
// store. Goes on after a failure and returns the first.
EFI_STATUS LoadPageDefaults(const ControlRecord& control, uint16_t default_store);

// The value of a question's default expression, in the question's width.
Result<Bytes> EvaluateDefaultExpression(const ControlRecord& control);

}  // namespace engine
