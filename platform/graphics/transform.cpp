/*
 * Builds, chains and applies affine maps; Rotation and BoundsOf are made from After and Apply.
 */
#include "platform/graphics/transform.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <numbers>

#include "platform/runtime/library_guard.h"

namespace platform {

Transform Transform::Rotation(double degrees, PointF centre) {
  cairo_matrix_t turn;
  {
    const LibraryGuard guard;
    cairo_matrix_init_rotate(&turn, degrees * std::numbers::pi / 180);
  }
  // Moves the centre to the origin, turns, and moves back. At 90 degrees about (10, 10), the point
  // (12, 10) goes through (2, 0) and (0, 2) to (10, 12).
  return Transform{turn.xx, turn.yx, turn.xy, turn.yy, centre.x, centre.y}.After(
      Translation(-centre.x, -centre.y));
}

// Order matters: Scaling(2, 2).After(Translation(3, 0)) takes x = 1 to 8, the reverse to 5.
Transform Transform::After(const Transform& first) const {
  return {.xx = xx * first.xx + xy * first.yx,
          .yx = yx * first.xx + yy * first.yx,
          .xy = xx * first.xy + xy * first.yy,
          .yy = yx * first.xy + yy * first.yy,
          .dx = xx * first.dx + xy * first.dy + dx,
          .dy = yx * first.dx + yy * first.dy + dy};
}

PointF Transform::Apply(PointF point) const {
  return {static_cast<float>(xx * point.x + xy * point.y + dx),
          static_cast<float>(yx * point.x + yy * point.y + dy)};
}

Rect Transform::BoundsOf(const RectF& rect) const {
  // After a turn any corner can be the outermost, so all four are mapped.
  const PointF a = Apply({rect.left, rect.top});
  const PointF b = Apply({rect.right, rect.top});
  const PointF c = Apply({rect.right, rect.bottom});
  const PointF d = Apply({rect.left, rect.bottom});
  // Rounds outwards: 2.3 to 5.1 becomes 2 to 6.
  return {PixelFloor(std::min({a.x, b.x, c.x, d.x})), PixelFloor(std::min({a.y, b.y, c.y, d.y})),
          PixelCeil(std::max({a.x, b.x, c.x, d.x})), PixelCeil(std::max({a.y, b.y, c.y, d.y}))};
}

}  // namespace platform
