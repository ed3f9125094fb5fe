#pragma once

#include "platform/graphics/geometry.h"

namespace platform {

// An affine map: x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct Transform {
  double xx = 1;
  double yx = 0;
  double xy = 0;
  double yy = 1;
  double dx = 0;
  double dy = 0;

  static Transform Scaling(double x, double y) { return {.xx = x, .yy = y}; }
  static Transform Translation(double x, double y) { return {.dx = x, .dy = y}; }
  // Clockwise on the screen.
  static Transform Rotation(double degrees, PointF centre);

  // The map that applies `first` and then this one.
  Transform After(const Transform& first) const;

  PointF Apply(PointF point) const;

  // The pixels that a mapped rectangle can touch.
  Rect BoundsOf(const RectF& rect) const;
};

}  // namespace platform
