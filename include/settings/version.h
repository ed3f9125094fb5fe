#pragma once

#include <cstdint>
#include <string_view>

// What the title and version lines show. The numbers are printed in hexadecimal.
namespace settings {

inline constexpr uint16_t kMajorVersion = 0x1;
inline constexpr uint16_t kMinorVersion = 0x00;
inline constexpr uint16_t kBuildNumber = 0x0100;
inline constexpr std::string_view kBuildYear = "2026";

}  // namespace settings
