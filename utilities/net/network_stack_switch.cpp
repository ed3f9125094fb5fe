#include "utilities/net/network_stack_switch.h"

#include "base/services.h"
#include "engine/variables/kept_settings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/resume_requests.h"
#include "generated/string_ids.h"
#include "platform/firmware/variables.h"
#include "protocols/network_stack_variable.h"
#include "protocols/setup_variable.h"

namespace utilities::net {

using namespace frontend;

bool EnableNetworkStack() {
  uint32_t stack_attributes = platform::kStoredVariable;
  uint32_t setup_attributes = 0;
  const auto stack = platform::ReadVariableAs<NetworkStackVariable>(
      platform::kVariableOf<NetworkStackVariable>, &stack_attributes);
  auto setup = platform::ReadVariableAs<SetupVariable>(platform::kVariableOf<SetupVariable>,
                                                       &setup_attributes);
  if (stack && setup && stack->enabled == 1 &&
      setup->network_rom_policy == OptionRomPolicy::UefiFirst) {
    return true;
  }
  if (ShowMessageBoxByIds(StringId::UpdateMethodTitle, StringId::EnableNetworkQuestion,
                          BoxType::YesNo, EarlyInput::Dropped) != kChoiceYes) {
    return false;
  }
  // Only what was read whole is written back; a missing stack variable starts from zeros.
  if (!setup || (!stack && stack.status() != EFI_NOT_FOUND)) return false;
  NetworkStackVariable enabled = stack.value_or(NetworkStackVariable{});
  if (!stack) stack_attributes = platform::kStoredVariable;
  enabled.enabled = 1;
  setup->network_rom_policy = OptionRomPolicy::UefiFirst;
  // Setup's own change, which the guard of the settings must keep.
  if (IsError(engine::WriteKeptSetting(platform::kVariableOf<NetworkStackVariable>,
                                       stack_attributes, BytesOf(enabled))) ||
      IsError(engine::WriteKeptSetting(platform::kVariableOf<SetupVariable>, setup_attributes,
                                       BytesOf(*setup))) ||
      IsError(platform::WriteVariableAs(kEnterPexoUpdate, platform::kStoredVariable, uint8_t{1}))) {
    return false;
  }
  Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return false;
}

}  // namespace utilities::net
