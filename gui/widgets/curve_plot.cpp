#include "gui/widgets/curve_plot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace gui {
namespace {

using platform::Colour;
using platform::Point;
using platform::Rect;

constexpr int kSubpixels = 256;

Point Transposed(Point point) { return {point.y, point.x}; }

// A smooth line in whole-number arithmetic: a curve is redrawn with every move of a dragged point,
// and the rasteriser would be slow and allocate. It goes along the longer axis, a span at a time,
// and shades each span's two ends by how much of them it covers.
void DrawSegment(platform::Canvas& canvas, Point from, Point to, int thickness, Colour colour) {
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  if (steep) {
    from = Transposed(from);
    to = Transposed(to);
  }
  if (from.x > to.x) std::swap(from, to);
  if (from.x == to.x) return;

  const auto span = [&](int x, int y, int length, int coverage) {
    const auto alpha = static_cast<uint8_t>(platform::AlphaOf(colour) * coverage / kSubpixels);
    canvas.DrawRect(steep ? Rect::At(y, x, length, 1) : Rect::At(x, y, 1, length),
                    {.colour = platform::WithAlpha(colour, alpha)});
  };
  for (int x = from.x; x <= to.x; ++x) {
    const auto rise =
        static_cast<int>(int64_t{to.y - from.y} * (x - from.x) * kSubpixels / (to.x - from.x));
    const int top = (from.y - thickness / 2) * kSubpixels + rise;
    const int fraction = top & (kSubpixels - 1);
    const int y = (top - fraction) / kSubpixels;
    span(x, y, 1, kSubpixels - fraction);
    span(x, y + 1, thickness - 1, kSubpixels);
    span(x, y + thickness, 1, fraction);
  }
}

}  // namespace

void CurvePlot::Draw(platform::Canvas& canvas, const FanCurve& curve, Start start,
                     Colour colour) const {
  // A board's table may hold anything.
  const auto place = [](uint32_t coordinate, int margin, int room) {
    return margin + std::clamp(static_cast<int>(coordinate), -margin, std::max(room, 0) - margin);
  };
  const auto point = [&](size_t index) {
    return Point{place(curve.temperatures[index], offset.x, size.x),
                 place(curve.duties[index], offset.y, size.y)};
  };

  const Point corner{size.x - offset.x, size.y - offset.y};
  const Point first = point(start == Start::AtFirstPoint ? 0 : 1);
  const Point last = point(FanCurve::kPoints - 1);
  const Point bend =
      start == Start::AlongTheBottom ? Point{first.x, corner.y} : Point{offset.x, first.y};
  const std::array<Point, 8> points{
      {{offset.x, corner.y}, bend, first, point(1), point(2), point(3), last, {corner.x, last.y}}};
  for (size_t i = 1; i < points.size(); ++i) {
    DrawSegment(canvas, points[i - 1], points[i], thickness, colour);
  }
}

}  // namespace gui
