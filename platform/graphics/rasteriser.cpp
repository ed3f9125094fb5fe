/*
 * Draws shapes, masks and bitmaps onto the canvas's bitmap under its clip and transform. The shape
 * methods open a Context, set a source, add a path and hand it to DrawPath. DrawBitmap has pixman
 * resample the picture into a small band, then applies the clip polygons and blends the rows
 * itself. BoxMask and ClipMask use a Context on a Mask to get coverage instead of colour. Cairo
 * remembers an error in its context and ignores later calls, so the drawing code runs on without
 * checking.
 */
#include "platform/graphics/rasteriser.h"

#include <cairo/cairo.h>
#include <pixman-1/pixman.h>

#include <algorithm>
#include <numbers>

#include "platform/graphics/blit.h"
#include "platform/graphics/blur.h"
#include "platform/runtime/library_guard.h"

namespace platform {
namespace {

constexpr int kMaxMaskSide = 4096;
constexpr int kPixelSize = sizeof(Pixel);

constexpr double Unit(uint8_t channel) { return channel / 255.0; }

// Both types are filled by position, so the order of the six values matters.
cairo_matrix_t ToCairo(const Transform& t) { return {t.xx, t.yx, t.xy, t.yy, t.dx, t.dy}; }

// A shear counts as turned, a mirror image along an axis does not.
bool IsTurned(const Transform& transform) { return transform.xy != 0 || transform.yx != 0; }

// The libraries only read a source, but their interfaces have no constant pixels.
template <typename T>
T* ForReading(const T* pixels) {
  return const_cast<T*>(pixels);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// Everything from here to the Rasteriser's own operations runs inside their guards.

cairo_surface_t* SurfaceOver(const Mask& mask) {
  // The surface borrows the mask's memory, so the mask must outlive it. The Context on a mask also
  // writes through this surface, which is allowed because that mask is not const.
  return cairo_image_surface_create_for_data(ForReading(mask.Row(0)), CAIRO_FORMAT_A8,
                                             mask.Bounds().Width(), mask.Bounds().Height(),
                                             static_cast<int>(mask.Stride()));
}

// Without a current point cairo_line_to only moves there, so the path has to be empty beforehand
// for the line to begin at the first point.
void AddPolyline(cairo_t* cairo, std::span<const PointF> points) {
  for (const PointF& point : points) cairo_line_to(cairo, point.x, point.y);
}

void AddBox(cairo_t* cairo, const RectF& rect, double radius) {
  // Half the shorter side is the limit: a 10 by 4 box asked for radius 5 gets 2.
  radius = std::min({radius, rect.Width() / 2.0, rect.Height() / 2.0});
  if (radius <= 0) return cairo_rectangle(cairo, rect.left, rect.top, rect.Width(), rect.Height());

  constexpr double kQuarter = std::numbers::pi / 2;
  // The arcs run clockwise on the screen from the bottom right corner. Cairo joins each arc to the
  // end of the one before with a straight line, which draws the sides; closing the path adds the
  // last one.
  cairo_arc(cairo, rect.right - radius, rect.bottom - radius, radius, 0, kQuarter);
  cairo_arc(cairo, rect.left + radius, rect.bottom - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cairo, rect.left + radius, rect.top + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_arc(cairo, rect.right - radius, rect.top + radius, radius, 3 * kQuarter, 4 * kQuarter);
  cairo_close_path(cairo);
}

// Takes the colour independent of alpha, as paints hold it; cairo does the multiplication.
void SetColour(cairo_t* cairo, Colour colour) {
  cairo_set_source_rgba(cairo, Unit(RedOf(colour)), Unit(GreenOf(colour)), Unit(BlueOf(colour)),
                        Unit(AlphaOf(colour)));
}

void AddStop(cairo_pattern_t* pattern, double offset, Colour colour) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, Unit(RedOf(colour)), Unit(GreenOf(colour)),
                                    Unit(BlueOf(colour)), Unit(AlphaOf(colour)));
}

void SetSource(cairo_t* cairo, const Paint& paint) {
  if (!paint.gradient) return SetColour(cairo, paint.colour);

  const auto& [centre, radius, inner, outer] = *paint.gradient;
  cairo_pattern_t* pattern =
      cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius);
  // Gradients in cairo continue their last stop outwards, so `outer` also fills everything beyond
  // the radius.
  AddStop(pattern, 0, inner);
  AddStop(pattern, 1, outer);
  cairo_set_source(cairo, pattern);
  // The context holds its own reference to the pattern.
  cairo_pattern_destroy(pattern);
}

void DrawPath(cairo_t* cairo, PaintStyle style, const Paint& paint) {
  cairo_set_antialias(cairo, paint.anti_alias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  if (style == PaintStyle::Fill) return cairo_fill(cairo);

  // The path was transformed when its points were added, so resetting the matrix now changes only
  // the pen: width 1 then means one pixel of the target.
  if (paint.stroke_width <= 0) cairo_identity_matrix(cairo);
  cairo_set_line_width(cairo, paint.stroke_width > 0 ? paint.stroke_width : 1);
  // Corners sharper than about 29 degrees are cut off instead of running out to a long point.
  cairo_set_miter_limit(cairo, 4);
  cairo_stroke(cairo);
}

// Returns null when `to_target` squeezes the picture to nothing or beyond pixman's range.
pixman_image_t* SourceImage(const Bitmap& bitmap, const Rect& source, const Transform& to_target,
                            bool filter) {
  // Pixman asks where in the source each target pixel comes from, so the map is inverted: a
  // picture drawn at scale 2 is read in steps of 0.5.
  cairo_matrix_t back = ToCairo(to_target);
  if (cairo_matrix_invert(&back) != CAIRO_STATUS_SUCCESS) return nullptr;
  const pixman_f_transform_t exact{
      {{back.xx, back.xy, back.x0}, {back.yx, back.yy, back.y0}, {0, 0, 1}}};
  pixman_transform_t fixed;
  if (!pixman_transform_from_pixman_f_transform(&fixed, &exact)) return nullptr;

  // The image covers `source` alone, though its rows step by the whole bitmap's width. Filtering
  // and padding at the edges therefore never pick up neighbouring pixels of the bitmap.
  pixman_image_t* image = pixman_image_create_bits(
      bitmap.IsOpaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, source.Width(), source.Height(),
      ForReading(bitmap.Row(source.top) + source.left), bitmap.Width() * kPixelSize);
  if (!image) return nullptr;
  pixman_image_set_transform(image, &fixed);
  pixman_image_set_filter(image, filter ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                          0);
  // A stretched picture keeps its edges crisp; a turned one has them fade into the outside.
  pixman_image_set_repeat(image, IsTurned(to_target) ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
  return image;
}

// Resamples the part of `image` that falls on `area` of the target into the top of `band`.
void Resample(pixman_image_t* image, const Rect& area, Bitmap& band) {
  pixman_image_t* output = pixman_image_create_bits_no_clear(
      PIXMAN_a8r8g8b8, area.Width(), area.Height(), band.Row(0), band.Width() * kPixelSize);
  // Otherwise the band would still hold the rows of the band before, and they would be blended
  // again.
  if (!output) return band.Erase();
  pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, output, area.left, area.top, 0, 0, 0, 0,
                           area.Width(), area.Height());
  pixman_image_unref(output);
}

}  // namespace

// A cairo context on the canvas's bitmap, with its clip and transform, or on a mask.
class Rasteriser::Context {
 public:
  explicit Context(const Canvas& canvas) {
    const LibraryGuard guard;
    Bitmap& target = *canvas.target_;
    Open(cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(target.Row(0)),
                                             CAIRO_FORMAT_ARGB32, target.Width(), target.Height(),
                                             target.Width() * kPixelSize));
    // The clip goes in before the matrix, because its coordinates are target pixels and must not
    // be transformed.
    ClipLike(canvas);
    const cairo_matrix_t matrix = ToCairo(canvas.state_.transform.value_or(Transform()));
    cairo_set_matrix(cairo_, &matrix);
  }

  explicit Context(Mask& mask) {
    const LibraryGuard guard;
    Open(SurfaceOver(mask));
    // Lets callers draw in the coordinates of the mask's bounds: with a left edge of -3, x = -3
    // lands in column 0.
    cairo_translate(cairo_, -mask.Bounds().left, -mask.Bounds().top);
  }

  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  ~Context() {
    const LibraryGuard guard;
    cairo_destroy(cairo_);
  }

  cairo_t* Get() const { return cairo_; }

  void ClipLike(const Canvas& canvas) const {
    const Rect& clip = canvas.state_.clip;
    cairo_rectangle(cairo_, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cairo_);
    // Each cairo_clip narrows the clip to what it shares with the path and then clears the path
    // for the next polygon.
    for (const auto& polygon : canvas.clip_polygons_) {
      AddPolyline(cairo_, polygon);
      cairo_clip(cairo_);
    }
  }

 private:
  // Takes over the caller's reference to the surface. The context keeps its own, so destroying the
  // context frees the surface too.
  void Open(cairo_surface_t* surface) {
    cairo_ = cairo_create(surface);
    cairo_surface_destroy(surface);
  }

  cairo_t* cairo_ = nullptr;
};

void Rasteriser::FillClip(const Paint& paint) const {
  // The context is declared before the guard in each drawing method, so the guard is released
  // first and the context's destructor takes its own.
  const Context context(canvas_);
  const LibraryGuard guard;
  SetSource(context.Get(), paint);
  cairo_paint(context.Get());
}

void Rasteriser::DrawBox(const RectF& rect, float radius, const Paint& paint) const {
  const Context context(canvas_);
  const LibraryGuard guard;
  SetSource(context.Get(), paint);
  AddBox(context.Get(), rect, radius);
  DrawPath(context.Get(), paint.style, paint);
}

void Rasteriser::DrawPolyline(std::span<const PointF> points, const Paint& paint) const {
  const Context context(canvas_);
  const LibraryGuard guard;
  SetSource(context.Get(), paint);
  // A hard line along y belongs to row y, not to the boundary above it.
  if (!paint.anti_alias) cairo_translate(context.Get(), 0.25, 0.25);
  AddPolyline(context.Get(), points);
  // The paint's own style is ignored: a polyline is always stroked.
  DrawPath(context.Get(), PaintStyle::Stroke, paint);
}

void Rasteriser::DrawMask(const Mask& mask, Point origin, Colour colour) const {
  const Context context(canvas_);
  const LibraryGuard guard;
  // Uses the colour alone; a gradient in a paint does not reach masks.
  SetColour(context.Get(), colour);
  cairo_surface_t* surface = SurfaceOver(mask);
  cairo_translate(context.Get(), origin.x + mask.Bounds().left, origin.y + mask.Bounds().top);
  cairo_mask_surface(context.Get(), surface, 0, 0);
  cairo_surface_destroy(surface);
}

// Goes band by band, so that interrupts are never held off for long.
void Rasteriser::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Transform& placement,
                            const Paint& paint) const {
  constexpr int kBandHeight = 32;
  const Transform to_target = canvas_.state_.transform.value_or(Transform()).After(placement);
  const RectF whole = ToFloat(Rect{0, 0, source.Width(), source.Height()});
  const PointF start = to_target.Apply({0, 0});
  const PointF end = to_target.Apply({whole.right, whole.bottom});
  // An upright picture covers the pixels whose centres it contains, so a right edge at 10.4 ends
  // at 10 and one at 10.6 at 11. The minimum and maximum put mirrored corners in order. A turned
  // picture takes every pixel it might touch.
  const Rect reach = IsTurned(to_target)
                         ? to_target.BoundsOf(whole)
                         : Rounded({std::min(start.x, end.x), std::min(start.y, end.y),
                                    std::max(start.x, end.x), std::max(start.y, end.y)});
  const Rect area = reach.Intersection(canvas_.state_.clip);
  if (area.IsEmpty()) return;
  // One band serves all passes: an area of 70 rows is drawn as 32, 32 and 6.
  auto band = Bitmap::Create(area.Width(), std::min(kBandHeight, area.Height()));
  if (!band) return;
  const Mask clip = ClipMask();

  for (int top = area.top; top < area.bottom; top += kBandHeight) {
    const Rect part{area.left, top, area.right, std::min(top + kBandHeight, area.bottom)};
    {
      // The guard covers the resampling of one band and ends before the blending, which needs
      // neither library.
      const LibraryGuard guard;
      pixman_image_t* image = SourceImage(bitmap, source, to_target, paint.filter_bitmap);
      if (!image) return;
      Resample(image, part, *band);
      pixman_image_unref(image);
    }
    for (int y = part.top; y < part.bottom; ++y) {
      Pixel* row = band->Row(y - top);
      if (!clip.IsEmpty()) {
        // The mask spans the clip rectangle and `area` lies within it, so the offsets stay in
        // range: clip left 10 and area left 14 start at byte 4.
        const uint8_t* coverage = clip.Row(y - clip.Bounds().top) + area.left - clip.Bounds().left;
        for (int x = 0; x < area.Width(); ++x) row[x] = Scaled(row[x], coverage[x]);
      }
      Pixel* to = canvas_.target_->RowToWrite(y, area.left, area.right) + area.left;
      BlendPixelSpan(to, area.Width(), row, AlphaOf(paint.colour));
    }
  }
}

Mask Rasteriser::BoxMask(const RectF& rect, float radius, const Paint& paint) {
  // Half of a stroke lies outside the box, and a hairline counts as one pixel wide.
  const float reach =
      paint.style == PaintStyle::Stroke ? std::max(paint.stroke_width, 1.0F) / 2 : 0;
  const Rect bounds = Transform().BoundsOf(rect.Inset(-reach));
  // Tested before the mask is allocated.
  if (bounds.IsEmpty() || std::max(bounds.Width(), bounds.Height()) > kMaxMaskSide) return {};

  Mask mask(bounds);
  {
    // This scope ends the context and its surface before Blurred reads the mask. No source is set,
    // because cairo's default is opaque black, which gives full coverage as 255.
    const Context context(mask);
    const LibraryGuard guard;
    AddBox(context.Get(), rect, radius);
    DrawPath(context.Get(), paint.style, paint);
  }
  return Blurred(mask, paint.blur);
}

// The clip polygons' coverage of the clip rectangle; empty without polygons.
Mask Rasteriser::ClipMask() const {
  // DrawBitmap returns early on an empty clip, so to it an empty mask can only mean that there are
  // no polygons.
  if (canvas_.clip_polygons_.empty()) return {};
  Mask mask(canvas_.state_.clip);
  {
    const Context context(mask);
    const LibraryGuard guard;
    context.ClipLike(canvas_);
    cairo_paint(context.Get());
  }
  return mask;
}

}  // namespace platform
