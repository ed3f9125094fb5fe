#include "boot/hooks/tpm_questions.h"

#include "boot/hooks/working_copy.h"
#include "engine/variables/question_value.h"
#include "platform/hardware/hardware.h"
#include "protocols/platform_policy.h"
#include "protocols/setup_variable.h"

namespace boot {
namespace {

constexpr uint64_t kTpmAccessRegister = 0xFED40000;
constexpr size_t kBanks = 5;

void CopyState(const TPM_POLICY_PROTOCOL& tpm, SetupVariable& setup) {
  setup.tpm_device_type = tpm.device_type;
  setup.tpm20_device = tpm.tpm20_device;
  setup.tpm_enable = tpm.enable;
  setup.tpm_support = tpm.support;
  setup.tpm_pending_operation = tpm.pending_operation;
  setup.tpm_enabled_state = tpm.enabled_state;
  setup.tpm_active_state = tpm.active_state;
  setup.tpm_owned_state = tpm.owned_state;
  setup.tpm_hardware = tpm.hardware;
  setup.tpm_error = tpm.error;
  setup.tpm_interface_type = tpm.interface_type;
  for (size_t bank = 0; bank < kBanks; ++bank) {
    setup.pcr_bank_supported[bank] = tpm.supported_banks & (1U << bank);
  }
  setup.pcr_bank_supported[kBanks - 1] >>= kBanks - 1;
}

// Without the variable the defaults stand.
void CopyActiveBanks(SetupVariable& setup) {
  uint32_t bitmap[5] = {};
  size_t size = sizeof bitmap;
  if (IsError(Runtime().GetVariable(u"PCRBitmap", &TPM_POLICY_PROTOCOL::kPcrBitmapGuid, nullptr,
                                    &size, bitmap))) {
    return;
  }
  for (size_t bank = 0; bank < kBanks; ++bank)
    setup.pcr_bank_active[bank] = bitmap[0] & (1U << bank);
}

}  // namespace

void UpdateTpmQuestionsHook() {
  const auto* working = FindWorkingCopy<SetupVariable>();
  const auto* tpm = Locate<TPM_POLICY_PROTOCOL>();
  if (working == nullptr || tpm == nullptr) return;

  SetupVariable setup = *working;
  CopyState(*tpm, setup);
  CopyActiveBanks(setup);
  const bool missing =
      setup.tpm_discrete_selected != 0 && platform::ReadMmio8(kTpmAccessRegister) == 0xFF;
  setup.tpm_missing = missing ? 1 : 0;
  engine::SetQuestionValue(engine::EngineVariable::Setup, 0, BytesOf(setup));
}

}  // namespace boot
