/*
 * Sends each drawing call down the cheapest path that can carry it out. Rectangles and straight
 * lines meet in DrawRoundRect, text in DrawMask and bitmaps in DrawPixels; there a plain canvas
 * blends spans straight into the target's rows, and any other hands itself to a Rasteriser. The
 * clip rectangle is kept in the target's pixels and also bounds the clip polygons, so an empty one
 * ends a call early.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/graphics/blit.h"
#include "platform/graphics/box_cache.h"
#include "platform/graphics/colour_matrix.h"
#include "platform/graphics/rasteriser.h"
#include "platform/graphics/typeface.h"

namespace platform {
namespace {

// A blur radius below 1 counts as no blur, as it does in Blurred().
bool IsFlatFill(const Paint& paint) {
  return paint.style == PaintStyle::Fill && paint.blur.radius < 1 && !paint.gradient;
}

void CopyPixels(Pixel* to, const Pixel* from, int count) {
  if (count > 0) std::memcpy(to, from, static_cast<size_t>(count) * sizeof(Pixel));
}

bool HaveSameSize(const Rect& a, const Rect& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

}  // namespace

void Canvas::Scale(float x, float y) {
  // Scaling by 1 must leave the transform unset, or the canvas would stop being plain for nothing.
  if (x != 1 || y != 1) Concatenate(Transform::Scaling(x, y));
}

void Canvas::Rotate(float degrees, PointF centre) {
  if (degrees != 0) Concatenate(Transform::Rotation(degrees, centre));
}

void Canvas::Concatenate(const Transform& transform) {
  // The newest transform acts on a point first and the earlier ones after it, so each call works
  // in the coordinates set up by those before it.
  state_.transform = state_.transform ? state_.transform->After(transform) : transform;
}

void Canvas::ClipRect(const Rect& rect) {
  // An empty rectangle is intersected even under a transform, because ClipPolygon's bounds take in
  // a whole pixel for each corner and would not come out empty.
  if (!state_.transform || rect.IsEmpty()) {
    state_.clip = state_.clip.Intersection(rect);
    return;
  }
  const auto [left, top, right, bottom] = ToFloat(rect);
  ClipPolygon(std::array<PointF, 4>{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

void Canvas::ClipPolygon(std::span<const PointF> corners) {
  std::vector<PointF> polygon(corners.begin(), corners.end());
  Rect bounds;
  for (PointF& corner : polygon) {
    // Corners are fixed in the target's pixels now, so later transforms do not move the clip.
    if (state_.transform) corner = state_.transform->Apply(corner);
    // Corners at 2.3 and 7.8 give bounds from 2 to 8, which cover each pixel the polygon touches.
    bounds = bounds.Union(Rect::At(PixelFloor(corner.x), PixelFloor(corner.y), 1, 1));
  }
  state_.clip = state_.clip.Intersection(bounds);
  // Polygons must only be appended: SavedState restores the list by cutting it back to its former
  // length.
  clip_polygons_.push_back(std::move(polygon));
}

void Canvas::DrawPaint(const Paint& paint) {
  if (state_.clip.IsEmpty()) return;
  // A transform does not matter here, as the clip is already in the target's pixels and one colour
  // looks the same under it.
  if (clip_polygons_.empty() && !paint.gradient) return FillRect(state_.clip, paint.colour);
  Rasteriser(*this).FillClip(paint);
}

void Canvas::DrawRect(const Rect& rect, const Paint& paint) {
  if (IsPlain() && IsFlatFill(paint)) return FillRect(rect, paint.colour);
  DrawRoundRect(ToFloat(rect), 0, paint);
}

void Canvas::DrawRoundRect(const RectF& rect, float radius, const Paint& paint) {
  // Written as a negation so that a NaN size is turned away too.
  if (state_.clip.IsEmpty() || !(rect.Width() > 0 && rect.Height() > 0)) return;

  if (IsPlain() && IsFlatFill(paint) && radius <= 0) {
    const Rect pixels = Rounded(rect);
    // With anti-aliasing, only a box whose edges lie on whole pixels can be filled directly; a
    // fractional edge needs partial coverage.
    if (!paint.anti_alias || ToFloat(pixels) == rect) return FillRect(pixels, paint.colour);
  }
  // The cache paints in a single colour, so gradients pass it by. A box whose corners are too
  // large for it falls through to the code below.
  if (IsPlain() && !paint.gradient && DrawCachedBox(*target_, state_.clip, rect, radius, paint)) {
    return;
  }
  if (paint.blur.radius > 0) {
    return DrawMask(Rasteriser::BoxMask(rect, radius, paint), {}, paint.colour);
  }
  Rasteriser(*this).DrawBox(rect, radius, paint);
}

void Canvas::DrawLine(PointF from, PointF to, const Paint& paint) {
  if (state_.transform || (from.x != to.x && from.y != to.y)) {
    return DrawPolyline(std::array{from, to}, paint);
  }

  // A width of zero or less draws as one pixel.
  const float half = (paint.stroke_width > 0 ? paint.stroke_width : 1) / 2;
  const RectF band =
      from.y == to.y
          ? RectF{std::min(from.x, to.x), from.y - half, std::max(from.x, to.x), from.y + half}
          : RectF{from.x - half, std::min(from.y, to.y), from.x + half, std::max(from.y, to.y)};
  Paint fill = paint;
  // The band is already the stroke's area, so stroking it would draw its outline instead. A line
  // of no length gives an empty band, which DrawRoundRect drops.
  fill.style = PaintStyle::Fill;
  DrawRect(paint.anti_alias ? band : ToFloat(Rounded(band)), fill);
}

void Canvas::DrawPolyline(std::span<const PointF> points, const Paint& paint) {
  if (!state_.clip.IsEmpty()) Rasteriser(*this).DrawPolyline(points, paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point position, const Paint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), bitmap.Bounds().Moved(position.x, position.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                            const Paint& paint) {
  const Rect inside = source.Intersection(bitmap.Bounds());
  if (inside.IsEmpty() || destination.IsEmpty() || state_.clip.IsEmpty()) return;
  if (AlphaOf(paint.colour) == 0) return;
  if (!paint.colour_matrix) return DrawPixels(bitmap, source, destination, paint);

  // The recoloured copy holds only the part inside the bitmap and starts at 0, 0, so the source
  // rectangle moves by the same amount. If no copy can be had, nothing is drawn.
  if (const auto recoloured = Recoloured(bitmap, inside, *paint.colour_matrix)) {
    DrawPixels(*recoloured, source.Moved(-inside.left, -inside.top), destination, paint);
  }
}

void Canvas::DrawPixels(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                        const Paint& paint) {
  const Rect inside = source.Intersection(bitmap.Bounds());
  if (!IsPlain() || !HaveSameSize(source, destination)) {
    // Maps the inside part's own corner to the target, scaled by the whole source. A source from
    // -10 to 30 drawn 80 wide has scale 2, and its inside part, starting at 0, lands 20 pixels
    // into the destination.
    const Transform placement =
        Transform::Translation(destination.left, destination.top)
            .After(Transform::Scaling(static_cast<double>(destination.Width()) / source.Width(),
                                      static_cast<double>(destination.Height()) / source.Height()))
            .After(Transform::Translation(inside.left - source.left, inside.top - source.top));
    return Rasteriser(*this).DrawBitmap(bitmap, inside, placement, paint);
  }

  const Point shift{destination.left - source.left, destination.top - source.top};
  const Rect area = inside.Moved(shift.x, shift.y).Intersection(state_.clip);
  if (area.IsEmpty()) return;
  const uint8_t alpha = AlphaOf(paint.colour);
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* from = bitmap.Row(y - shift.y) + (area.left - shift.x);
    Pixel* to = target_->RowToWrite(y, area.left, area.right) + area.left;
    if (bitmap.IsOpaque() && alpha == kOpaque) {
      CopyPixels(to, from, area.Width());
    } else if (const auto run =
                   alpha == kOpaque ? bitmap.KnownOpaqueRun(y - shift.y) : std::nullopt) {
      // What is known to be opaque is copied; only the ends are blended.
      const int left = std::clamp(run->left + shift.x - area.left, 0, area.Width());
      // The lower bound is `left`, so no width goes negative. For a run of 10 to 50, a shift of
      // 100 and an area from 120 to 140, left is 0 and right is 20: the whole row is copied.
      const int right = std::clamp(run->right + shift.x - area.left, left, area.Width());
      BlendPixelSpan(to, left, from, alpha);
      CopyPixels(to + left, from + left, right - left);
      BlendPixelSpan(to + right, area.Width() - right, from + right, alpha);
    } else {
      BlendPixelSpan(to, area.Width(), from, alpha);
    }
  }
}

void Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
  while (!text.empty()) {
    const Glyph& glyph = GlyphOf(TakeCodePoint(text), paint);
    DrawMask(glyph.mask, origin, paint.colour);
    // The advance has 16 fraction bits, which are dropped: 491520, or 7.5 pixels, moves the origin
    // by 7.
    origin.x += glyph.advance >> 16;
  }
}

// Heeds neither transform nor polygons, so callers must rule out whichever would matter.
void Canvas::FillRect(const Rect& rect, Colour colour) {
  const Rect area = rect.Intersection(state_.clip);
  if (area.IsEmpty()) return;
  const Pixel pixel = Premultiplied(colour);
  for (int y = area.top; y < area.bottom; ++y) {
    BlendSpan(target_->RowToWrite(y, area.left, area.right) + area.left, area.Width(), pixel);
  }
}

void Canvas::DrawMask(const Mask& mask, Point origin, Colour colour) {
  if (mask.IsEmpty() || state_.clip.IsEmpty()) return;
  if (!IsPlain()) return Rasteriser(*this).DrawMask(mask, origin, colour);

  // The mask's bounds are relative to the origin. With a left of -1 and an origin at 50 it starts
  // at 49; a clip from 52 then skips three coverage bytes in each row.
  const Rect placed = mask.Bounds().Moved(origin.x, origin.y);
  const Rect area = placed.Intersection(state_.clip);
  if (area.IsEmpty()) return;
  const Pixel pixel = Premultiplied(colour);
  for (int y = area.top; y < area.bottom; ++y) {
    BlendMaskSpan(target_->RowToWrite(y, area.left, area.right) + area.left, area.Width(), pixel,
                  mask.Row(y - placed.top) + (area.left - placed.left));
  }
}

}  // namespace platform
