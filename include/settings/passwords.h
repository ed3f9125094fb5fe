#pragma once

#include <cstdint>

namespace settings {

// The constant of the password encoder. Changing it makes stored passwords unusable. It must lie
// above 0xFF, so that no first character encodes to zero.
inline constexpr uint16_t kPasswordMultiplier = 0x6B1D;

// A SATA drive can be erased only while it has a password, so secure erase sets this one first. It
// guards nothing. It never changes, so that a drive that lost its power halfway can be erased
// again.
inline constexpr char kTemporaryDrivePassword[] = "KESTOSE";

// Typing this gives the keyboard back while the firmware is being written.
inline constexpr char16_t kConsoleLockPassword[] = u"KestoFlash";

}  // namespace settings
