#pragma once

#include <string_view>

#include "base/bytes.h"

namespace gui {

// A small sans font inside the driver itself, for a board whose font files are missing.
inline constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";

ByteSpan BuiltInFontData();

}  // namespace gui
