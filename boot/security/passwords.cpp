#include "boot/security/passwords.h"

#include <algorithm>

#include "base/resident.h"
#include "boot/post/post_keys.h"
#include "boot/post/post_screen.h"
#include "boot/post_manager/post_manager.h"
#include "boot/post_manager/presenter.h"
#include "boot/security/password_box.h"
#include "engine/hii/strings.h"
#include "engine/hii/text_width.h"
#include "engine/hooks/hooks.h"
#include "engine/message_box.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/keyboard.h"
#include "platform/firmware/signals.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"
#include "protocols/boot_stages.h"
#include "settings/passwords.h"
#include "textui/screen/screen.h"

namespace boot {
namespace {

using engine::AccessLevel;
using engine::EngineVariable;

constexpr platform::VariableName kSystemAccessVariable{
    u"SystemAccess", Guid{"E770BB69-BCB4-4D04-9E97-23FF9456FEAC"}};

constexpr uint32_t kPasswordRequestedCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

constexpr size_t kAttempts = 3;

// A typed password in the two forms in which it may be stored. Both are wiped at the end.
class Candidate {
 public:
  explicit Candidate(std::span<const char16_t> typed) {
    std::transform(typed.begin(), typed.begin() + kMaxPasswordLength, plain_.begin(),
                   [](char16_t c) { return platform::ToUpper(c); });
    std::copy_n(typed.begin(), kMaxPasswordLength, encoded_.begin());
    engine::CallHooksWithArgs(engine::HOOK_ENCODE_PASSWORD, EncodePassword, encoded_);
  }
  ~Candidate() {
    Wipe(MutableBytesOf(plain_));
    Wipe(MutableBytesOf(encoded_));
  }

  bool Opens(StoredPassword stored) const {
    return stored != StoredPassword{} && (stored == plain_ || stored == encoded_);
  }

 private:
  StoredPassword plain_{};
  StoredPassword encoded_{};
};

AccessLevel LevelOf(const Candidate& candidate) {
  const auto stored = ReadPasswordVariable();
  if (!stored) return AccessLevel::None;
  if (candidate.Opens(stored->administrator)) return AccessLevel::Administrator;
  if (!candidate.Opens(stored->user)) return AccessLevel::None;
  // Without an administrator, the user is the machine's owner.
  return GetPasswordPresence().administrator ? AccessLevel::User : AccessLevel::Administrator;
}

AccessLevel RunAttempts(size_t attempts) {
  const std::u16string invalid = engine::GetEngineString(StringId::InvalidPassword);
  const size_t width = std::max(engine::TextColumns(invalid), kMaxPasswordLength);
  const EntryPosition field =
      ShowPasswordBox(engine::GetEngineString(StringId::EnterPassword), width);

  std::array<char16_t, kMaxPasswordLength + 1> typed{};
  const OnExit wipe([&] { Wipe(MutableBytesOf(typed)); });
  while (attempts > 0) {
    if (ReadMaskedPassword(typed, field) == EFI_ABORTED) continue;
    const AccessLevel level = LevelOf(Candidate(typed));
    if (level != AccessLevel::None) return level;
    ShowPasswordError(kMaxPasswordLength, invalid, field, --attempts);
  }
  return AccessLevel::None;
}

[[noreturn]] void WaitForReset() {
  for (;;) {
    static_cast<void>(platform::ReadKeyCode());
    Boot().Stall(100'000);
  }
}

struct PublishedLevel {
  bool written_this_start = false;
  bool refused = false;  // Until the user has been told.
};

// The forms read the level from SystemAccess. One that this driver did not write in this start was
// left by an earlier boot or made by an operating system, and may hold any level.
EFI_STATUS PublishAccessLevel(AccessLevel level) {
  bool& written_this_start = Resident<PublishedLevel>().written_this_start;
  if (!written_this_start) TRY(platform::DeleteVariable(kSystemAccessVariable));
  const uint8_t is_user = level == AccessLevel::User ? 1 : 0;
  TRY(platform::WriteVariableAs(kSystemAccessVariable, platform::kVolatileVariable, is_user));
  written_this_start = true;
  uint32_t attributes = 0;
  const auto stored = platform::ReadVariableAs<uint8_t>(kSystemAccessVariable, &attributes);
  if (!stored || *stored != is_user || attributes != platform::kVolatileVariable) {
    return EFI_DEVICE_ERROR;
  }
  return EFI_SUCCESS;
}

// Returns only when a password was right.
void DemandPassword(PasswordCheckKind kind) {
  if (const auto presenter = ExportEngineDataToOverride()) {
    size_t attempts = kAttempts;
    const uint32_t level = (*presenter)->CheckPassword(kind, &attempts, 0);
    if (level <= Raw(AccessLevel::Administrator)) SetSystemAccess(static_cast<AccessLevel>(level));
  } else {
    PromptPassword(kAttempts);
  }
  if (engine::GetAccessLevel() == AccessLevel::None) WaitForReset();
}

}  // namespace

std::optional<PasswordVariable> ReadPasswordVariable() {
  auto bytes = engine::GetCachedVariableCopy(EngineVariable::Passwords);
  if (!bytes || bytes->size() != sizeof(PasswordVariable))
    bytes = engine::ReadEngineVariable(EngineVariable::Passwords);
  if (!bytes || bytes->size() != sizeof(PasswordVariable)) return std::nullopt;
  return *ReadAt<PasswordVariable>(*bytes);
}

PasswordPresence GetPasswordPresence() {
  const PasswordVariable stored = ReadPasswordVariable().value_or(PasswordVariable{});
  const StoredPassword user = stored.user;
  const StoredPassword administrator = stored.administrator;
  return {user != StoredPassword{}, administrator != StoredPassword{}};
}

void EncodePassword(std::span<char16_t> text) {
  uint16_t key = 0;
  for (char16_t& character : text) {
    key += settings::kPasswordMultiplier;
    character = platform::ToUpper(character) ^ key;
  }
}

EFI_STATUS SetSystemAccess(AccessLevel level) {
  engine::SetAccessLevel(level);
  if (level == AccessLevel::None) return EFI_SUCCESS;
  const EFI_STATUS status = PublishAccessLevel(level);
  platform::DebugPrint(platform::DebugLevel::Info, u"access: level %d stored: %r", Raw(level),
                       status);
  if (IsError(status)) {
    // The forms would read whatever was left: they get the user's limits, and nothing more.
    engine::SetAccessLevel(AccessLevel::User);
    // Before the consoles are up there is no box; the POST screen says it then.
    Resident<PublishedLevel>().refused =
        !engine::ShowPostMessageBox(engine::GetEngineString(StringId::Error),
                                    engine::GetEngineString(StringId::AccessLevelNotStored));
  }
  return status;
}

void ShowAccessLevelNotice() {
  bool& refused = Resident<PublishedLevel>().refused;
  if (!refused) return;
  refused = false;
  // In place of a quiet boot's logo.
  SwitchToPostScreen();
  PostManager().ShowPostText(engine::GetEngineString(StringId::AccessLevelNotStored).c_str());
}

AccessLevel PromptPassword(size_t attempts) {
  platform::SignalStageGuid(kPromptBeginsStage);
  platform::ReportStatusCode(EFI_PROGRESS_CODE, kPasswordRequestedCode);
  RunPostKeyHooks();
  ResetConsoleInput();
  const textui::SavedScreen before = textui::SaveScreen();

  const AccessLevel level = RunAttempts(attempts);
  if (level != AccessLevel::None) {
    textui::ClearScreen();
    SetSystemAccess(level);
    platform::SignalStageGuid(level == AccessLevel::User ? kUserAcceptedStage
                                                         : kAdministratorAcceptedStage);
  } else {
    platform::SignalStageGuid(kAllAttemptsFailedStage);
    platform::ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
  }

  platform::SignalStageGuid(kPromptEndsStage);
  if (before) textui::ActiveScreen() = *before;
  return level;
}

bool CheckBootPassword() {
  if (engine::GetAccessLevel() != AccessLevel::None || !GetPasswordPresence().user) return false;
  DemandPassword(PasswordCheckKind::Boot);
  return true;
}

void CheckSetupPassword() {
  if (engine::GetAccessLevel() != AccessLevel::None) return;
  if (GetPasswordPresence().administrator) {
    DemandPassword(PasswordCheckKind::Setup);
  } else {
    SetSystemAccess(AccessLevel::Administrator);
  }
}

}  // namespace boot
