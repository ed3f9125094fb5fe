#include "boot/hooks/post_hooks.h"

#include "base/resident.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/post/post_keys.h"
#include "boot/security/drive_security.h"
#include "boot/security/passwords.h"
#include "engine/state.h"
#include "platform/firmware/signals.h"
#include "protocols/platform_hooks.h"
#include "protocols/platform_policy.h"
#include "protocols/post_control.h"
#include "uefi/simple_text_input.h"

namespace boot {
namespace {

constexpr Guid kConsoleInReadyGroup{"1BB13967-8B24-411B-9828-18D285A9CC4D"};
constexpr platform::VariableName kForcePasswordCheck{u"CheckUserPSW",
                                                     Guid{"EF08280A-BC68-491B-AB3B-592562DAE583"}};

EFI_STATUS EFIAPI PollPostKeysService(uint8_t* setup_requested, uint32_t* boot_flow_code) {
  if (setup_requested == nullptr || boot_flow_code == nullptr) return EFI_INVALID_PARAMETER;
  RunPostKeyHooks();
  *setup_requested = engine::State().setup_requested ? 1 : 0;
  *boot_flow_code = Raw(FlowState().action_code);
  return *setup_requested != 0 || *boot_flow_code != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

void EFIAPI StopPostTimerService() { FlowState().post_key_timer.Close(); }

void EFIAPI FreezeDrivesService() { FreezeDrives(); }

struct PostHooks {
  POST_CONTROL_PROTOCOL post_control{PollPostKeysService, StopPostTimerService,
                                     FreezeDrivesService};
  InstalledProtocol installed;
  const PASSWORD_POLICY_PROTOCOL* password_policy = nullptr;
  Event console_in_watch;
};

PostHooks& Hooks() { return Resident<PostHooks>(); }

void EFIAPI SignalConsoleInReadyOnce(EFI_EVENT /*event*/, void* /*context*/) {
  if (System().ConIn != nullptr) SignalConsoleInReady();
}

}  // namespace

EFI_STATUS InstallPostControlProtocol() {
  PostHooks& hooks = Hooks();
  hooks.installed = InstalledProtocol::Install(nullptr, &hooks.post_control).value_or({});
  hooks.password_policy = TRY(Require<PASSWORD_POLICY_PROTOCOL>());
  return EFI_SUCCESS;
}

void HandlePendingResetRequest() {
  auto* request = Locate<RESET_REQUEST_PROTOCOL>();
  if (request == nullptr || request->requested == 0) return;
  request->requested = 0;
  Runtime().ResetSystem(static_cast<EFI_RESET_TYPE>(request->reset_type), EFI_SUCCESS, 0, nullptr);
}

void SignalConsoleInReady() {
  Event& watch = Hooks().console_in_watch;
  if (System().ConIn != nullptr) {
    watch.Close();
    platform::SignalEventGroup(kConsoleInReadyGroup);
  } else if (!watch) {
    watch = Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, SignalConsoleInReadyOnce)
                .value_or({});
  }
}

bool CheckBootPasswordIfRequired() {
  const PASSWORD_POLICY_PROTOCOL* policy = Hooks().password_policy;
  const bool waived = policy != nullptr && policy->enabled != 0 && policy->ask_at_boot != 1 &&
                      platform::ReadVariableAs<uint8_t>(kForcePasswordCheck).value_or(0) == 0;
  return !waived && CheckBootPassword();
}

EFI_STATUS PlatformPostKeyHook() {
  auto* keys = TRY(Require<PLATFORM_POST_KEY_PROTOCOL>());
  return keys->Poll(keys, 0);
}

}  // namespace boot
