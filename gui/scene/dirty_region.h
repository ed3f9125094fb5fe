#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/geometry.h"

namespace gui {

// The parts of the screen that must be composited again. The rectangles never overlap.
class DirtyRegion {
 public:
  // One more, and the whole screen is dirty.
  static constexpr size_t kMaxRects = 40;

  explicit DirtyRegion(const platform::Rect& screen = {}) : screen_(screen) {}

  void Add(platform::Rect rect);
  void Clear() { rects_.clear(); }
  const std::vector<platform::Rect>& Rects() const { return rects_; }

 private:
  platform::Rect screen_;
  std::vector<platform::Rect> rects_;
};

}  // namespace gui
