#pragma once

#include <span>

#include "platform/graphics/canvas.h"
#include "platform/graphics/mask.h"

namespace platform {

// The canvas's general path: shapes by cairo, stretched and turned bitmaps by pixman. When a
// library runs out of memory, the shape is left out.
class Rasteriser {
 public:
  explicit Rasteriser(const Canvas& canvas) : canvas_(canvas) {}

  void FillClip(const Paint& paint) const;
  void DrawBox(const RectF& rect, float radius, const Paint& paint) const;
  void DrawPolyline(std::span<const PointF> points, const Paint& paint) const;
  void DrawMask(const Mask& mask, Point origin, Colour colour) const;

  // `source` lies inside the bitmap; `placement` maps its pixels, counted from its own corner, to
  // the canvas's coordinates.
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Transform& placement,
                  const Paint& paint) const;

  // What the box would cover, the paint's blur included. Empty if it is unreasonably large.
  static Mask BoxMask(const RectF& rect, float radius, const Paint& paint);

 private:
  class Context;

  Mask ClipMask() const;

  const Canvas& canvas_;
};

}  // namespace platform
