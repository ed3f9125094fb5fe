#pragma once

#include "engine/model/control_record.h"

namespace frontend {

// Puts the control's help text on the EngineHelpLine. Null leaves only what the page itself says.
void ShowHelpOf(const engine::ControlRecord* control);

}  // namespace frontend
