#include "board/policy/policies.h"

#include "base/resident.h"
#include "board/board.h"
#include "platform/firmware/variables.h"
#include "protocols/board_register.h"
#include "protocols/platform_policy.h"
#include "protocols/setup_variable.h"

namespace board {
namespace {

constexpr uint8_t kUnifiedMemoryController = 2;
constexpr uint32_t kSha1AndSha256 = 0b11;

EFI_STATUS EFIAPI ReadRegister(BOARD_REGISTER_PROTOCOL* /*self*/, uint16_t address,
                               uint8_t* value) {
  if (address != BOARD_REGISTER_PROTOCOL::kStatusRegister) return EFI_UNSUPPORTED;
  *value = kUnifiedMemoryController;
  return EFI_SUCCESS;
}

struct Policies {
  PASSWORD_POLICY_PROTOCOL password{.enabled = 1, .reserved = {}, .ask_at_boot = 1};
  RESET_REQUEST_PROTOCOL reset{};
  TPM_POLICY_PROTOCOL tpm{};
  BOARD_REGISTER_PROTOCOL registers{.reserved = nullptr, .Read = ReadRegister};
};

}  // namespace

EFI_STATUS StartPolicies() {
  Policies& policies = Resident<Policies>();
  TRY(Publish(&policies.password));
  TRY(Publish(&policies.reset));
  return Publish(&policies.registers).status();
}

EFI_STATUS StartTpm() {
  TPM_POLICY_PROTOCOL& tpm = Resident<Policies>().tpm;
  const auto setup =
      TRY(platform::ReadVariableAs<SetupVariable>({SetupVariable::kName, SetupVariable::kGuid}));
  tpm.tpm20_device = setup.tpm20_device;
  tpm.enable = setup.tpm_enable;
  tpm.support = setup.tpm_support;
  tpm.enabled_state = setup.tpm_enabled_state;
  tpm.active_state = setup.tpm_active_state;
  tpm.owned_state = setup.tpm_owned_state;
  tpm.hardware = setup.tpm_hardware;
  tpm.device_type = setup.tpm_device_type;
  tpm.interface_type = setup.tpm_interface_type;
  tpm.supported_banks = kSha1AndSha256;

  uint32_t active_banks = 0;
  for (const uint8_t bank : setup.pcr_bank_active) active_banks |= bank & kSha1AndSha256;
  TRY(platform::WriteVariableAs({u"PCRBitmap", TPM_POLICY_PROTOCOL::kPcrBitmapGuid},
                                platform::kVolatileVariable, active_banks));
  return Publish(&tpm).status();
}

}  // namespace board
