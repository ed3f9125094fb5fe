#pragma once

#include <cstdint>

namespace engine {

// Which password the person at the keyboard has given.
enum class AccessLevel : uint8_t { None = 0, User = 1, Administrator = 2 };

// Set by the password checks; controls with an access rule follow it.
AccessLevel GetAccessLevel();
void SetAccessLevel(AccessLevel level);

}  // namespace engine
