#include "gui/scene/dirty_region.h"

#include <algorithm>

namespace gui {

void DirtyRegion::Add(platform::Rect rect) {
  rect = rect.Intersection(screen_);
  if (rect.IsEmpty()) return;
  // Each union can reach rectangles that have been looked at already.
  const auto overlaps = [&](const platform::Rect& other) { return other.Intersects(rect); };
  for (auto met = std::find_if(rects_.begin(), rects_.end(), overlaps); met != rects_.end();
       met = std::find_if(rects_.begin(), rects_.end(), overlaps)) {
    if (met->Contains(rect)) return;
    rect = rect.Union(*met);
    rects_.erase(met);
  }
  if (rects_.size() < kMaxRects) {
    rects_.push_back(rect);
  } else {
    rects_ = {screen_};
  }
}

}  // namespace gui
