#include "boot/flow/boot_flow.h"

#include "boot/flow/boot_loop.h"
#include "boot/flow/flow_table.h"
#include "boot/flow/post_notices.h"
#include "boot/legacy/bbs_table.h"
#include "boot/links.h"
#include "boot/logo/graphics_mode.h"
#include "boot/options/enumeration.h"
#include "boot/post/post_keys.h"
#include "boot/post/post_screen.h"
#include "boot/security/password_box.h"
#include "boot/security/passwords.h"
#include "boot/security/settings_guard.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/lifecycle.h"
#include "engine/links.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "platform/hardware/hardware.h"
#include "protocols/boot_stages.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

using engine::AccessLevel;
using engine::EngineVariable;

constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardHasData = 0x01;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint64_t kNoticeMicroseconds = 3'000'000;

// In tenths of a second.
using Timeout = uint16_t;
constexpr Timeout kNoWait = 0;
constexpr Timeout kLongestWait = 0xFFFE;
constexpr Timeout kWaitForever = 0xFFFF;
constexpr uint16_t kDefaultTimeoutSeconds = 10;
constexpr uint16_t kLongestTimeoutSeconds = 6552;

Timeout ReadTimeout() {
  const auto stored =
      ReadAt<uint16_t>(engine::ReadEngineVariable(EngineVariable::Timeout).value_or(Bytes()));
  const uint16_t seconds = stored.value_or(kDefaultTimeoutSeconds);
  if (!stored) engine::WriteEngineVariable(EngineVariable::Timeout, BytesOf(seconds));
  if (seconds == kWaitForever) return kWaitForever;
  return seconds > kLongestTimeoutSeconds ? kLongestWait : seconds * 10;
}

// A fast boot has no wait, so a key that is already held down gets a second to come through.
void GiveHeldKeyAChance() {
  if (engine::State().setup_requested || ReadBootFlowCode() != BootFlowCode::HandBack) return;
  const uint8_t keyboard_status = platform::ReadPort8(kKeyboardStatusPort);
  if ((keyboard_status & kKeyboardHasData) == 0) return;
  const auto poll = Event::Timer(TimerPeriodic, Milliseconds(100), PollPostKeysOnTimer);
  platform::WritePort8(kPostCodePort, keyboard_status);
  Boot().Stall(1'000'000);
  RunPostKeyHooks();
}

void PrepareFlow() {
  if (Links().front_end) Links().front_end->CheckSetupEntryRequests();
  engine::CallHooks(engine::HOOK_BOOT_FLOW_BEGIN);
  EnsurePostScreen();
  if (engine::WorkingCache() == nullptr) engine::LoadVariableCache();
  FlowState().post_key_timer.Close();
  GiveHeldKeyAChance();

  // Lets pending notifications run, whatever TPL the caller came with.
  Boot().RaiseTPL(TPL_HIGH_LEVEL);
  Boot().RestoreTPL(TPL_APPLICATION);
  EnumerateLoadOptions();
  engine::InitLanguageList();
  engine::FormatVersionStrings();
  engine::State().post_state = PostState::BootFlow;
}

// Weighs the keys pressed so far against the platform's own code. False when they interrupt a fast
// boot, which the platform then has to start again in full.
bool AdoptEarlyRequests() {
  if (!IsRequestPending()) return true;
  BootFlowCode& action = FlowState().action_code;
  const BootFlowCode stored = ReadBootFlowCode();
  if (stored == BootFlowCode::HandBack &&
      (action != BootFlowCode::HandBack || engine::State().setup_requested)) {
    return false;
  }
  if (stored == BootFlowCode::Normal) {
    WriteBootFlowCode(action);
  } else {
    action = BootFlowCode::Normal;
  }
  return true;
}

void WaitForPostKeys(Timeout timeout) {
  volatile bool expired = timeout == kNoWait;
  Event timer;
  if (timeout != kNoWait && timeout != kWaitForever) {
    timer = Event::Timer(TimerRelative, Milliseconds(100) * timeout, SetFlagNotify,
                         const_cast<bool*>(&expired))
                .value_or({});
    if (!timer) expired = true;
  }
  platform::SignalStageGuid(kWaitBeginsStage);
  while (!expired && !IsRequestPending()) {
    RunPostKeyHooks();
    engine::CallHooks(engine::HOOK_POST_WAIT_IDLE);
  }
  platform::SignalStageGuid(kWaitEndsStage);
}

// Everything up to the decision between setup and booting. False when the boot is handed back.
bool RunPost() {
  PrepareFlow();
  ShowSettingsGuardNotice();
  ShowAccessLevelNotice();
  Timeout timeout = ReadTimeout();
  RunPostKeyHooks();
  if (!AdoptEarlyRequests()) return false;
  RunPostNotices();
  if (Links().secure_erase) Links().secure_erase->ReadSecureEraseRequest();

  BootFlowState& flow = FlowState();
  const FlowStart start = ProcessBootFlowStart();
  if (start == FlowStart::SkipWait) timeout = kNoWait;
  if (start == FlowStart::ForbidBoot) {
    flow.stay_in_setup = true;
    timeout = kWaitForever;
  }
  if (flow.action_code != BootFlowCode::HandBack) {
    flow.action_code = BootFlowCode::Normal;
  } else if (GetPasswordPresence().user && engine::GetAccessLevel() == AccessLevel::None) {
    return false;
  }

  WaitForPostKeys(timeout);
  if (!flow.stay_in_setup && flow.action_code != BootFlowCode::Normal) {
    WriteBootFlowCode(flow.action_code);
    ProcessBootFlowStart();
  }
  return true;
}

// A key for setup or the boot menu was taken, but neither can be shown on a text console alone:
// the user is told so before the boot goes on.
void ReportSetupNotShown(PostState requested) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  if (console == nullptr) return;
  SetConsoleMode(ConsoleMode::Text);
  const StringId text =
      requested == PostState::BootMenu ? StringId::BootMenuNotShown : StringId::SetupNotShown;
  console->OutputString(console, engine::GetEngineString(text).c_str());
  // Long enough to be read before the boot clears the screen.
  Boot().Stall(kNoticeMicroseconds);
}

// EFI_UNSUPPORTED for a user who may not enter setup, EFI_NOT_FOUND when it cannot be shown.
EFI_STATUS RunSetup() {
  engine::EngineState& state = engine::State();
  state.setup_requested = engine::GetAccessLevel() != AccessLevel::User;
  if (!state.setup_requested) return EFI_UNSUPPORTED;

  const ScopedValue no_post_text(FlowState().post_text_enabled, false);
  const ScopedValue running(state.setup_running, true);
  if (state.post_state != PostState::BootMenu) state.post_state = PostState::Setup;
  ResetConsoleInput();
  const auto& front_end = engine::Links().front_end;
  const EFI_STATUS status = front_end ? front_end->RunGraphicalSetup() : EFI_NOT_FOUND;
  platform::SignalStageGuid(kSetupLeftStage);
  if (status == EFI_NOT_FOUND) ReportSetupNotShown(state.post_state);
  return status;
}

// When setup is all that is left and cannot be had, the flow goes round only once for each key.
// Setup that fails to come up is no better than setup refused.
void FallBackToSetup() {
  if (!IsError(RunSetup())) return;
  ReportNoBootOption();
  ResetConsoleInput();
}

void PrepareToBoot() {
  if (engine::ReadEngineVariable(EngineVariable::Passwords).value_or(Bytes()).size() <
      sizeof(PasswordVariable)) {
    engine::ReleaseSetupResources(engine::RepairPasswordVariable());
  }
  engine::State().post_state = PostState::Booting;
  engine::CallHooks(engine::HOOK_PROCEED_TO_BOOT);
}

// The last resort of a user who may not enter setup.
void LetLegacyBiosTry() {
  if (const auto bios = LocateLegacyBios()) (*bios)->LegacyBoot(*bios, nullptr, 0, nullptr);
}

EFI_STATUS BootUntilHandedBack() {
  for (;; FallBackToSetup()) {
    if (FlowState().stay_in_setup) continue;
    PrepareToBoot();
    const BootOutcome outcome = BootConfiguredOptions();
    if (outcome.kind == BootOutcome::Kind::HandedBack) return outcome.status;
    if (outcome.kind == BootOutcome::Kind::NothingBooted &&
        engine::GetAccessLevel() == AccessLevel::User) {
      LetLegacyBiosTry();
    }
  }
}

}  // namespace

EFI_STATUS RunBootFlow() {
  if (++FlowState().nesting > 1) {
    const EFI_STATUS status = RunSetup();
    --FlowState().nesting;
    return status;
  }

  const OnExit end([] { EndBootFlow(); });
  if (!RunPost()) return EFI_UNSUPPORTED;
  if (engine::State().setup_requested) RunSetup();
  return BootUntilHandedBack();
}

EFI_STATUS EndBootFlow() {
  if (FlowState().nesting > 0) --FlowState().nesting;
  return WriteBootFlowCode(BootFlowCode::Normal);
}

}  // namespace boot
