#pragma once

#include "platform/graphics/geometry.h"

namespace gui {

// Truncates toward zero.
constexpr int Interpolate(int from, int to, double progress) {
  return static_cast<int>((to - from) * progress + from);
}

constexpr platform::Point Interpolate(platform::Point from, platform::Point to, double progress) {
  return {Interpolate(from.x, to.x, progress), Interpolate(from.y, to.y, progress)};
}

}  // namespace gui
