#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

// How much of each pixel a shape covers, from 0 to 255. Masks are small: glyphs and corners.
class Mask {
 public:
  Mask() = default;
  explicit Mask(const Rect& bounds)
      : bounds_(bounds), coverage_(Stride() * static_cast<size_t>(bounds.Height())) {}

  // Where the mask lies relative to the shape's origin.
  const Rect& Bounds() const { return bounds_; }
  bool IsEmpty() const { return coverage_.empty(); }
  size_t ByteSize() const { return coverage_.size(); }

  // Rows are padded to four bytes, as the rasteriser wants them.
  size_t Stride() const { return (static_cast<size_t>(bounds_.Width()) + 3) & ~size_t{3}; }

  // Row 0 is the top of the bounds.
  uint8_t* Row(int y) { return coverage_.data() + Stride() * static_cast<size_t>(y); }
  const uint8_t* Row(int y) const { return coverage_.data() + Stride() * static_cast<size_t>(y); }

 private:
  Rect bounds_;
  std::vector<uint8_t> coverage_;
};

}  // namespace platform
