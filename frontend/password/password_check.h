#pragma once

// Checking and storing the answer of a password question.

#include <string>

#include "base/result.h"

namespace engine {
struct ControlRecord;
}

namespace frontend {

// What was typed. It is wiped when it goes.
struct PasswordEntries {
  ~PasswordEntries();

  std::u16string current;
  std::u16string wanted;
  std::u16string confirmation;
};

enum class PasswordCheckResult {
  Stored,
  AskToClear,  // The current password is right, and no new one was typed.
  Invalid,
  WrongCurrent,
};

// True as well when the stored answer cannot be read.
bool CurrentPasswordExists(const engine::ControlRecord& question);

// Stores the new password when the entries allow it; fails when that does. The entries for setup
// and drive passwords are put in upper case.
Result<PasswordCheckResult> CheckPasswordEntries(const engine::ControlRecord& question,
                                                 PasswordEntries& entries);

EFI_STATUS ClearPassword(const engine::ControlRecord& question);

}  // namespace frontend
