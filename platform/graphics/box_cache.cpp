/*
 * Draws a box by stretching the coverage mask of a smaller one over the target. DrawCachedBox
 * shrinks the box by whole pixels, takes the mask from BoxCache and has DrawRow blend each row
 * inside the clip, with one Stretch per direction to map target positions back to mask entries.
 * The masks hold coverage alone, so boxes that differ only in colour share one.
 */
#include "platform/graphics/box_cache.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/resident.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/rasteriser.h"

namespace platform {
namespace {

constexpr int kLargestCorner = 96;

// The key of a mask. A paint property that changes coverage must be here, or a box would be drawn
// with another's mask.
struct BoxShape {
  RectF rect;
  float radius = 0;
  PaintStyle style = PaintStyle::Fill;
  float stroke_width = 0;
  bool anti_alias = false;
  Blur blur;

  friend bool operator==(const BoxShape&, const BoxShape&) = default;
};

class BoxCache {
 public:
  // The reference is good until a later call replaces its entry.
  const Mask& MaskOf(const RectF& rect, float radius, const Paint& paint) {
    const BoxShape shape{rect,      radius, paint.style, paint.stroke_width, paint.anti_alias,
                         paint.blur};
    for (const Entry& entry : entries_) {
      if (entry.shape == shape) return entry.mask;
    }
    // Entries are replaced in the order they were added, however lately they were used: the 49th
    // shape takes the place of the first.
    Entry& oldest = entries_[additions_++ % entries_.size()];
    oldest = {shape, Rasteriser::BoxMask(rect, radius, paint)};
    return oldest.mask;
  }

 private:
  struct Entry {
    std::optional<BoxShape> shape;
    Mask mask;
  };

  std::array<Entry, 48> entries_;
  size_t additions_ = 0;
};

// One direction of a stretched mask: the mask starts at `start` on the target, and its entry
// `middle` is drawn `extra` more times.
struct Stretch {
  int start;
  int middle;
  int extra;

  // With middle 6 and extra 88, offsets 6 to 94 all give entry 6, and offset 95 gives entry 7.
  int IndexAt(int position) const {
    const int offset = position - start;
    return offset <= middle ? offset : std::max(middle, offset - extra);
  }
};

void DrawRow(Pixel* row, int left, int right, const Stretch& across, const uint8_t* coverage,
             Pixel pixel) {
  // Clamping both ends to the visible part leaves any of the three pieces empty when the clip cuts
  // it off.
  const int run_left = std::clamp(across.start + across.middle, left, right);
  const int run_right = std::clamp(across.start + across.middle + across.extra, left, right);
  if (left < run_left) {
    BlendMaskSpan(row + left, run_left - left, pixel, coverage + across.IndexAt(left));
  }
  if (run_left < run_right) {
    BlendSpan(row + run_left, run_right - run_left, Scaled(pixel, coverage[across.middle]));
  }
  if (run_right < right) {
    BlendMaskSpan(row + run_right, right - run_right, pixel, coverage + across.IndexAt(run_right));
  }
}

}  // namespace

bool DrawCachedBox(Bitmap& target, const Rect& clip, const RectF& rect, float radius,
                   const Paint& paint) {
  // Farther than this from both ends of a side, all rows (or columns) are alike.
  const int corner =
      PixelCeil(std::max(radius, 0.0F) + paint.stroke_width) + std::max(paint.blur.radius, 0) + 2;
  if (corner > kLargestCorner) return false;

  // The origin is whole, so a left edge at 10.25 becomes 0.25 and keeps its partial coverage.
  const Point origin{PixelFloor(rect.left), PixelFloor(rect.top)};
  // With a corner of 6, a box 100 wide gives up 88 and is rasterised 12 wide.
  const Point extra{std::max(PixelFloor(rect.Width()) - 2 * corner, 0),
                    std::max(PixelFloor(rect.Height()) - 2 * corner, 0)};
  RectF small = rect.Moved(static_cast<float>(-origin.x), static_cast<float>(-origin.y));
  small.right -= static_cast<float>(extra.x);
  small.bottom -= static_cast<float>(extra.y);
  const Mask& mask = Resident<BoxCache>().MaskOf(small, radius, paint);
  // Nothing to paint still counts as drawn, since false would make the caller draw the box another
  // way.
  if (mask.IsEmpty()) return true;

  const Rect placed = mask.Bounds().Moved(origin.x, origin.y);
  const Stretch across{placed.left, corner - mask.Bounds().left, extra.x};
  const Stretch down{placed.top, corner - mask.Bounds().top, extra.y};
  const Rect area =
      clip.Intersection({placed.left, placed.top, placed.right + extra.x, placed.bottom + extra.y});
  if (area.IsEmpty()) return true;

  const Pixel pixel = Premultiplied(paint.colour);
  for (int y = area.top; y < area.bottom; ++y) {
    DrawRow(target.RowToWrite(y, area.left, area.right), area.left, area.right, across,
            mask.Row(down.IndexAt(y)), pixel);
  }
  return true;
}

}  // namespace platform
