#pragma once

#include "engine/model/page_record.h"

namespace engine {

enum class ControlState : uint8_t {
  Normal = 0,  // Editable unless it is read-only.
  Suppressed = 1,
  GreyedOut = 3,
  Inconsistent = 4,  // Of a check that fires.
  NoSubmit = 5,
};

// From the conditions around the control and the values in the working cache, or from its access
// rule. A condition that cannot be evaluated is not met.
ControlState GetControlState(const ControlRecord& control);

// The state that the conditions from `condition` inwards give to `opcode`, such as one option of
// the control.
ControlState EvaluateConditionAt(const ControlRecord& control, Opcode condition, Opcode opcode);

// Shows the error text of the page's first inconsistency check that fires; true when it did.
bool ShowInconsistencyError(const PageRecord& page);

// The same for the no-submit checks of all pages. True means that nothing may be saved.
bool ShowSubmitError();

}  // namespace engine
