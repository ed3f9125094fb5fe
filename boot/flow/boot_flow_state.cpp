#include "boot/flow/boot_flow_state.h"

#include "base/resident.h"

namespace boot {

BootFlowCode ReadBootFlowCode() {
  return platform::ReadVariableAs<BootFlowCode>(kBootFlowVariable).value_or(BootFlowCode::Normal);
}

BootFlowState& FlowState() { return Resident<BootFlowState>(); }

}  // namespace boot
