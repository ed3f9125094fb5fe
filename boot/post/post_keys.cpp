#include "boot/post/post_keys.h"

#include "base/resident.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/launch/hot_keys.h"
#include "boot/post/post_screen.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "platform/firmware/keyboard.h"
#include "textui/input/input_action.h"
#include "uefi/simple_text_input.h"

namespace boot {
namespace {

constexpr PostKey kSetupKeys[] = {{SCAN_DELETE}, {SCAN_F2}, {SCAN_NULL, u'.'}};
constexpr PostKey kBootMenuKey{SCAN_F8};

struct PostKeyState {
  bool boot_menu_announced = false;
};

bool Matches(const KeyRecord& key, const PostKey& wanted) {
  return platform::IsKey(key, wanted.scan_code, wanted.character, wanted.shift_state);
}

void RequestBootMenu() {
  FlowState().action_code = BootFlowCode::BootMenu;
  const auto* post_manager = Locate<POST_MANAGER_PROTOCOL>();
  if (post_manager != nullptr &&
      !std::exchange(Resident<PostKeyState>().boot_menu_announced, true)) {
    post_manager->ShowPostText(engine::GetEngineString(StringId::EnteringBootMenu).c_str());
  }
}

void LeaveQuietBoot() {
  QuietBoot() = false;
  WipeLogo();
  engine::CallHooks(engine::HOOK_LEAVE_QUIET_BOOT);
  DrawTextPostScreen();
}

void ActOn(const KeyRecord& key) {
  for (const PostKey& setup_key : kSetupKeys) {
    if (!Matches(key, setup_key)) continue;
    engine::State().setup_requested = true;
    return;
  }
  if (Matches(key, kBootMenuKey)) return RequestBootMenu();
  for (const BootHotKeyEntry& hot_key : BootHotKeys()) {
    if (!Matches(key, hot_key.key)) continue;
    FlowState().action_code = BootFlowCode::HotKeyOption;
    FlowState().hot_key_option = hot_key.boot_option;
    return;
  }
  if (key.scan_code == SCAN_NULL && key.character == CHAR_TAB && QuietBoot()) LeaveQuietBoot();
}

}  // namespace

EFI_STATUS PollPostKeys() {
  if (platform::KeySource() == nullptr) return EFI_UNSUPPORTED;
  if (System().ConIn == nullptr || IsRequestPending() || textui::IsPopupReadingKeys())
    return EFI_SUCCESS;
  while (const auto key = platform::ReadKeyCode()) {
    // Of several keys that were waiting, only the first counts.
    while (platform::ReadKeyCode()) {
    }
    ActOn(*key);
  }
  return EFI_SUCCESS;
}

bool IsRequestPending() {
  return engine::State().setup_requested || FlowState().action_code != BootFlowCode::Normal;
}

void RunPostKeyHooks() {
  engine::CallHooks(engine::HOOK_POLL_POST_KEYS, [] { PollPostKeys(); });
}

void EFIAPI PollPostKeysOnTimer(EFI_EVENT /*timer*/, void* /*context*/) { RunPostKeyHooks(); }

}  // namespace boot
