#include "frontend/session/resume_requests.h"

#include "boot/flow/boot_flow_state.h"
#include "frontend/links.h"

namespace frontend {
namespace {

uint8_t ReadFlag(const platform::VariableName& flag, uint32_t* attributes = nullptr) {
  return platform::ReadVariableAs<uint8_t>(flag, attributes).value_or(0);
}

// Cleared before the utility opens, so that a reset within it does not open it again.
bool TakeFlag(const platform::VariableName& flag) {
  uint32_t attributes = 0;
  if (ReadFlag(flag, &attributes) == 0) return false;
  platform::WriteVariableAs(flag, attributes, uint8_t{0});
  return true;
}

}  // namespace

void CheckSetupEntryRequests() {
  if (ReadFlag(kWizardRaidFlag) != 0 || IsFirmwareUpdateRequested()) {
    boot::FlowState().action_code = boot::BootFlowCode::ResumeSetup;
  }
}

// One written with authenticated writes could be cleared by its signer alone, and would open the
// utility at every start: it is no request of this system's.
bool IsFirmwareUpdateRequested() {
  uint32_t attributes = 0;
  return ReadFlag(kEnterPexoUpdate, &attributes) == 1 &&
         (attributes & ~platform::kStoredRuntimeVariable) == 0;
}

void ResumeUtilities() {
  const UtilityLinks& links = Links();
  if (TakeFlag(kWizardRaidFlag) && links.tuning_wizard) links.tuning_wizard->ResumeRaidWizard();
  if (TakeFlag(kSecureEraseFlag) && links.secure_erase) links.secure_erase->ResumeSecureErase();
}

}  // namespace frontend
