#pragma once

// The user password, asked for at boot, and the administrator password, asked for at setup entry.

#include <optional>
#include <span>

#include "engine/model/access_level.h"
#include "protocols/password_variable.h"

namespace boot {

// As edited in setup, else as stored. Nothing when the variable has the wrong size.
std::optional<PasswordVariable> ReadPasswordVariable();

struct PasswordPresence {
  bool user = false;
  bool administrator = false;
};

PasswordPresence GetPasswordPresence();

// The driver's own member of HOOK_ENCODE_PASSWORD. It hides a password from a glance at the flash,
// and no more.
void EncodePassword(std::span<char16_t> text);

// Sets the access level, and publishes it to the forms as SystemAccess. When that fails, the user's
// limits apply, and the user is told.
EFI_STATUS SetSystemAccess(engine::AccessLevel level);

// On the POST screen: that the level could not be published, when no box could say so.
void ShowAccessLevelNotice();

// Asks until a password fits or the attempts are used up. Esc costs no attempt.
engine::AccessLevel PromptPassword(size_t attempts);

// Both ask only while no check has been passed. After three wrong entries they never return.
// CheckBootPassword returns whether it asked.
bool CheckBootPassword();
void CheckSetupPassword();

}  // namespace boot
