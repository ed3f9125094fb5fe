#pragma once

#include <cstdint>

namespace settings {

// The constant of the password encoder. Changing it makes stored passwords unusable. It must lie
// above 0xFF, so that no first character encodes to zero.
inline constexpr uint16_t kPasswordMultiplier = 0x6B1D;

}  // namespace settings
