#pragma once

#include <array>

#include "uefi/types.h"

enum class QuietBootMode : uint8_t { Text = 0, Logo = 1, LogoByEdid = 2 };

inline constexpr size_t kMaxPasswordLength = 20;

// Upper-cased, padded with zeros and usually encoded. All zero stands for no password.
using StoredPassword = std::array<char16_t, kMaxPasswordLength>;

struct [[gnu::packed]] PasswordVariable {
  static constexpr Guid kGuid{"C811FA38-42C8-4579-A9BB-60E94EDDFB34"};
  static constexpr char16_t kName[] = u"VexaQuarnSetup";

  StoredPassword user;
  StoredPassword administrator;
  QuietBootMode quiet_boot;
};
static_assert(sizeof(PasswordVariable) == 81);
