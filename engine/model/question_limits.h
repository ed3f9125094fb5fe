#pragma once

#include "base/bytes.h"
#include "engine/model/control_record.h"

namespace engine {

// Whether `answer`, the bytes of the control's answer, is one that its question lets a person
// choose: a number within its minimum and maximum and a whole number of steps from the minimum,
// one of its options that are shown, or a checkbox's 0 or 1. Other kinds of question take any
// bytes; an answer of another width than the question's is refused.
bool QuestionAllows(const ControlRecord& control, ByteSpan answer);

}  // namespace engine
