#include "boot/flow/boot_loop.h"

#include <algorithm>

#include "boot/flow/flow_table.h"
#include "boot/launch/launch.h"
#include "boot/legacy/legacy_group.h"
#include "boot/logo/graphics_mode.h"
#include "boot/options/option_list.h"
#include "boot/post/post_keys.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

using Kind = BootOutcome::Kind;

constexpr platform::VariableName kBootNextVariable{u"BootNext", kGlobalVariableGuid};
constexpr size_t kKeylessPauseMicroseconds = 1'000'000;

bool IsHandBack() { return FlowState().action_code == BootFlowCode::HandBack; }

bool IsActive(uint16_t number) {
  const BootOption* option = FindBootOption(number);
  return option != nullptr && option->active();
}

// BootOrder up to its first option that is missing or inactive.
OptionOrder EnabledOptions() {
  OptionOrder order = ReadOrder(kBootOrderVariable);
  order.erase(std::find_if_not(order.begin(), order.end(), IsActive), order.end());
  return order;
}

bool CanLaunch(uint16_t number) {
  if (!IsActive(number)) return false;
  const BootOption& option = *FindBootOption(number);
  if (!option.legacy()) return true;
  // Disabled devices come last in their group.
  const auto group = StoredGroupOf(option);
  return group && !group->entries.empty() && !LegacyGroup::IsDisabled(group->entries.front());
}

bool KeysRequestSetup() {
  RunPostKeyHooks();
  return engine::State().setup_requested;
}

BootOutcome LaunchInTurn(std::span<const uint16_t> order) {
  bool is_first_launch = true;
  for (;;) {
    bool launched_last = false;
    for (size_t i = 0; i < order.size(); ++i) {
      launched_last = CanLaunch(order[i]);
      if (!launched_last) continue;
      const EFI_STATUS status = LaunchBootOption(order[i], order.subspan(i));
      if (!std::exchange(is_first_launch, false)) continue;
      platform::SignalStageGuid(kFirstLaunchReturnedStage);
      if (IsHandBack()) return {Kind::HandedBack, status};
    }
    if (!launched_last || ProcessBootFlowFailure() == FlowFailure::GiveUp)
      return {Kind::NothingBooted};
    if (KeysRequestSetup()) return {Kind::SetupRequested};
  }
}

BootOutcome WaitForSomethingToBoot() {
  while (ProcessBootFlowFailure() == FlowFailure::TryAgain) {
    ReportNoBootOption();
    if (KeysRequestSetup()) return {Kind::SetupRequested};
    FlowState().action_code = BootFlowCode::Normal;
  }
  return {Kind::NothingBooted};
}

}  // namespace

BootOutcome BootConfiguredOptions() {
  if (const auto next = platform::ReadVariableAs<uint16_t>(kBootNextVariable)) {
    platform::DeleteVariable(kBootNextVariable);
    if (IsHandBack()) return {Kind::HandedBack};
    LaunchBootOption(*next);
  }
  const OptionOrder order = EnabledOptions();
  return order.empty() ? WaitForSomethingToBoot() : LaunchInTurn(order);
}

void ReportNoBootOption() {
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut) {
    SetConsoleMode(ConsoleMode::Text);
    console->OutputString(console, engine::GetEngineString(StringId::NoBootOption).c_str());
  }
  size_t index = 0;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* keyboard = System().ConIn;
  if (keyboard == nullptr || IsError(Boot().WaitForEvent(1, &keyboard->WaitForKey, &index))) {
    Boot().Stall(kKeylessPauseMicroseconds);
  }
}

}  // namespace boot
