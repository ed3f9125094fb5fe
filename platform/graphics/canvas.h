#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"
#include "platform/graphics/transform.h"

namespace platform {

// Draws on a bitmap, blending over what is there. A canvas is a small value that costs nothing to
// make.
//
// Until it is scaled, rotated or clipped to a polygon, a canvas draws fills, boxes, straight
// lines, bitmaps and text with plain integer code and from caches, and allocates nothing.
// Everything else goes through the rasteriser, which is many times slower.
class Canvas {
  struct State {
    Rect clip;
    std::optional<Transform> transform;
  };

 public:
  // Brings back the canvas's transform and clip when it goes out of scope.
  class [[nodiscard]] SavedState {
   public:
    explicit SavedState(Canvas& canvas)
        : canvas_(canvas), state_(canvas.state_), polygon_count_(canvas.clip_polygons_.size()) {}
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() {
      canvas_.state_ = state_;
      canvas_.clip_polygons_.resize(polygon_count_);
    }

   private:
    Canvas& canvas_;
    State state_;
    size_t polygon_count_;
  };

  // The bitmap must outlive the canvas, and keep its size.
  explicit Canvas(Bitmap& target) : target_(&target), state_{target.Bounds(), {}} {}

  Bitmap& Target() const { return *target_; }

  // const auto saved = canvas.Save();
  SavedState Save() { return SavedState(*this); }

  // These apply to what is drawn, and clipped, afterwards.
  void Scale(float x, float y);
  void Rotate(float degrees, PointF centre);

  // Clips only ever narrow.
  void ClipRect(const Rect& rect);
  void ClipPolygon(std::span<const PointF> corners);

  // Covers the whole clip.
  void DrawPaint(const Paint& paint);

  // A stroke is centred on the outline.
  void DrawRect(const Rect& rect, const Paint& paint);
  void DrawRect(const RectF& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }
  void DrawRoundRect(const RectF& rect, float radius, const Paint& paint);

  // Lines are stroked whatever the paint's style, and end squarely at their end points. Without
  // anti-aliasing, a one-pixel line at y covers row y.
  void DrawLine(PointF from, PointF to, const Paint& paint);
  void DrawPolyline(std::span<const PointF> points, const Paint& paint);

  void DrawBitmap(const Bitmap& bitmap, Point position, const Paint& paint = {});

  // Stretches `source` over `destination`. What lies outside the bitmap is transparent. The bitmap
  // must not be the canvas's own. A pixel comes out the same whatever the rectangular clip, so a
  // turned bitmap can be redrawn piece by piece: clip to each piece and draw all of it.
  void DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                      const Paint& paint = {});

  // One line of text, starting at `origin` on its baseline.
  void DrawText(std::u16string_view text, Point origin, const Paint& paint);

 private:
  friend class Rasteriser;

  bool IsPlain() const { return !state_.transform && clip_polygons_.empty(); }
  void Concatenate(const Transform& transform);
  void FillRect(const Rect& rect, Colour colour);
  void DrawMask(const Mask& mask, Point origin, Colour colour);
  void DrawPixels(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                  const Paint& paint);

  Bitmap* target_;
  State state_;
  std::vector<std::vector<PointF>> clip_polygons_;  // In the target's pixels.
};

}  // namespace platform
