#pragma once

#include "base/result.h"
#include "uefi/system_table.h"

// Date and time questions, which live in a variable, the real-time clock or the wake-up timer.
namespace engine {

struct ControlRecord;

// From a variable, only the question's own three fields are filled.
Result<EFI_TIME> GetDateTimeValue(const ControlRecord& control);

// The clock and the timer take all of `time`. In a variable, a field that is out of range keeps
// its current value.
EFI_STATUS SetDateTimeValue(const ControlRecord& control, const EFI_TIME& time);

}  // namespace engine
