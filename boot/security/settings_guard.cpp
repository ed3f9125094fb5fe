#include "boot/security/settings_guard.h"

#include "boot/post/post_screen.h"
#include "boot/post_manager/post_manager.h"
#include "boot/security/passwords.h"
#include "engine/hii/strings.h"
#include "engine/variables/kept_settings.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "platform/firmware/variables.h"

namespace boot {
namespace {

// Left for the POST screen of the start that follows a put-back.
struct GuardNotice {
  static constexpr Guid kGuid{"B47D2E85-0C39-4F6A-9E12-5A8C7D3F61E0"};
  static constexpr char16_t kName[] = u"SettingsPutBack";

  uint8_t put_back;
  uint8_t failed;
};
static_assert(sizeof(GuardNotice) == 2);

constexpr auto kNoticeVariable = platform::kVariableOf<GuardNotice>;

// Only one that the firmware wrote counts; the attributes tell.
std::optional<GuardNotice> ReadNotice() {
  uint32_t attributes = 0;
  const auto notice = platform::ReadVariableAs<GuardNotice>(kNoticeVariable, &attributes);
  if (!notice && notice.status() == EFI_NOT_FOUND) return std::nullopt;
  if (!notice || attributes != platform::kStoredVariable) {
    platform::DeleteVariable(kNoticeVariable);
    return std::nullopt;
  }
  return *notice;
}

bool AdministratorGuards() { return GetPasswordPresence().administrator; }

}  // namespace

void GuardSettingsAtStart() {
  if (!AdministratorGuards()) {
    // Whatever is stored now is what the owner allows.
    engine::KeepSettings();
    return;
  }
  const engine::PutBackOutcome outcome = engine::PutBackSettings();
  if (outcome.put_back == 0 && outcome.failed == 0) return;
  platform::DebugPrint(platform::DebugLevel::Info, u"settings: %d put back, %d failed",
                       outcome.put_back, outcome.failed);
  const auto earlier = ReadNotice();
  const GuardNotice notice{static_cast<uint8_t>(outcome.put_back != 0 ? 1 : 0),
                           static_cast<uint8_t>(outcome.failed != 0 ? 1 : 0)};
  platform::WriteVariableAs(kNoticeVariable, platform::kStoredVariable, notice);
  // Only once: a board that changes a setting at every start would otherwise never boot.
  if (outcome.put_back != 0 && !earlier) {
    Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}

void ShowSettingsGuardNotice() {
  const auto notice = ReadNotice();
  if (!notice) return;
  platform::DeleteVariable(kNoticeVariable);
  const StringId text =
      notice->failed != 0 ? StringId::SettingsNotPutBack : StringId::SettingsPutBack;
  // A quiet boot's logo would hide it.
  SwitchToPostScreen();
  PostManager().ShowPostText(engine::GetEngineString(text).c_str());
}

void KeepSettingsBeforeLaunch() { engine::KeepSettings(); }

void PutBackSettingsAfterLaunch() {
  if (AdministratorGuards()) engine::PutBackSettings();
}

}  // namespace boot
