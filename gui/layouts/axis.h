#pragma once

#include <cstdint>

namespace gui {

// The values are those of PropertyId::Orientation.
enum class Axis : uint8_t { Vertical = 0, Horizontal = 1 };

}  // namespace gui
