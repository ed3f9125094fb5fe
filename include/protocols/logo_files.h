#pragma once

// The firmware files whose raw sections hold the POST screen's pictures, as BMP or JPEG.

#include "base/guid.h"

inline constexpr Guid kLogoFile{"7BB28B99-61BB-11D5-9A5D-0090273FC14D"};
// Above the text of a POST that is not quiet.
inline constexpr Guid kSmallLogoFile{"63819805-67BB-46EF-AA8D-1524A19A01E4"};
// Says which key enters setup, on screens of 3840 x 2160 and more.
inline constexpr Guid kLargeScreenHintFile{"88EAB212-C64F-4DE0-B83C-0DBE614EEACC"};
