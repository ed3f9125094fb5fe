#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gui {

enum class Look : uint8_t { Normal, Focused, Disabled, Hover, HoverFocused };

inline constexpr std::array kLooks{Look::Normal, Look::Focused, Look::Disabled, Look::Hover,
                                   Look::HoverFocused};

constexpr Look ChooseLook(bool disabled, bool hovered, bool focused) {
  if (disabled) return Look::Disabled;
  if (hovered) return focused ? Look::HoverFocused : Look::Hover;
  return focused ? Look::Focused : Look::Normal;
}

// One of something for each look, in the order of the enumerators.
template <typename T>
struct PerLook {
  constexpr T& operator[](Look look) { return values[static_cast<size_t>(look)]; }
  constexpr const T& operator[](Look look) const { return values[static_cast<size_t>(look)]; }

  std::array<T, kLooks.size()> values{};
};

}  // namespace gui
