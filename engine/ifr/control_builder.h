#pragma once

#include <optional>

#include "engine/model/control_record.h"

namespace engine {

// The type of control that an opcode of a form's body becomes, if any.
std::optional<ControlType> GetControlType(Opcode opcode);

// Fills in all that the control's own opcode and scope say: its strings, ids, flags and defaults.
// The control has its package, opcode and condition already.
void BuildControlRecord(ControlRecord& control);

// The constant of a DEFAULT or ONE_OF_OPTION; empty for a default that has to be computed.
Bytes DecodeDefaultValue(Opcode opcode);

}  // namespace engine
