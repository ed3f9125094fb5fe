#pragma once

#include <cstdint>
#include <optional>

namespace gui {

// Which of a layer's coordinates, or sides, a drag changes.
enum class DragAxes : uint8_t { Horizontal, Vertical, Both };

constexpr bool HasHorizontal(DragAxes axes) { return axes != DragAxes::Vertical; }
constexpr bool HasVertical(DragAxes axes) { return axes != DragAxes::Horizontal; }

struct Range {
  std::optional<int> minimum;
  std::optional<int> maximum;

  // When the two cross the maximum wins, which keeps content that fits its viewport at the start.
  constexpr int Clamp(int value) const {
    if (minimum && value < *minimum) value = *minimum;
    if (maximum && value > *maximum) value = *maximum;
    return value;
  }
};

// For a position in the parent, or for a size.
struct Limits {
  Range horizontal;
  Range vertical;
};

}  // namespace gui
