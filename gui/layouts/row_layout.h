#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "gui/layouts/ordered_layout.h"
#include "platform/graphics/geometry.h"

namespace gui {

// Gives each child the first place, along the row and then down, where it overlaps none of those
// before it. Children with a free position stay where they are, and are avoided.
class CRowLayout final : public COrderedLayout {
 public:
  enum class Flow : uint8_t {
    FromStart,
    FromEnd,  // The last child first, leftward from the bottom right corner, at fixed distances.
  };

  void SetStart(platform::Point start) { start_ = start; }
  void SetSpacing(platform::Point spacing) { spacing_ = spacing; }
  void SetFlow(Flow flow) { flow_ = flow; }

  // The height of the children up to the first hidden one, with the start's y above and below
  // them; 0 when they have none.
  int GetExtent() const { return extent_; }

  // Called at the end of a layout that has changed the extent.
  void SetExtentObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  void Layout(CLayer& owner) override;

 private:
  platform::Point FindPlace(const CLayer& owner, int width, int height) const;
  const platform::Rect* FindOverlap(const platform::Rect& candidate) const;
  int MeasureHeight(const CLayer& owner) const;

  platform::Point start_;
  platform::Point spacing_;
  Flow flow_ = Flow::FromStart;
  int extent_ = 0;
  std::function<void()> observer_;
  std::vector<platform::Rect> obstacles_;  // Kept between passes for its memory only.
};

}  // namespace gui
