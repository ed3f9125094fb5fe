#include "boot/launch/refusal.h"

#include "base/owners.h"
#include "boot/logo/bgrt.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "protocols/post_manager.h"
#include "textui/screen/screen.h"

namespace boot {

void ShowSecureBootViolation(EFI_STATUS status) {
  auto* post_manager = Locate<POST_MANAGER_PROTOCOL>();
  if (status != EFI_SECURITY_VIOLATION || post_manager == nullptr) return;
  textui::SetTextModeToScreenSize();
  textui::ClearScreen();

  const uint16_t button = Raw(StringId::Ok);
  uint8_t choice = kNoChoice;
  PostKey key;
  post_manager->ShowMessageBoxEx(
      engine::GetEngineString(StringId::SecureBootViolation).c_str(),
      engine::GetEngineString(StringId::SecureBootViolationMessage).c_str(), nullptr,
      BoxStyle::Critical, BoxType::Custom, &button, 1, nullptr, 0, &choice, &key);
}

void ShowBootDeniedMessage(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const ScopedValue as_in_setup(engine::State().post_state, PostState::GraphicalSetup);
  ShowSecureBootViolation(EFI_SECURITY_VIOLATION);
  MarkBgrtNotDisplayed();
}

}  // namespace boot
