#include "gui/widgets/curve_plot.h"

#include <array>

namespace gui {

void CurvePlot::Draw(platform::Canvas& canvas, const FanCurve& curve, Start start,
                     platform::Colour colour) const {
  using platform::PointF;
  const PointF origin = ToFloat(offset);
  const PointF corner = ToFloat(platform::Point{size.x - offset.x, size.y - offset.y});
  const auto point = [&](size_t index) {
    return PointF{origin.x + static_cast<float>(static_cast<int32_t>(curve.temperatures[index])),
                  origin.y + static_cast<float>(static_cast<int32_t>(curve.duties[index]))};
  };

  const PointF first = point(start == Start::AtFirstPoint ? 0 : 1);
  const PointF last = point(FanCurve::kPoints - 1);
  const PointF bend =
      start == Start::AlongTheBottom ? PointF{first.x, corner.y} : PointF{origin.x, first.y};
  const std::array<PointF, 8> points{
      {{origin.x, corner.y}, bend, first, point(1), point(2), point(3), last, {corner.x, last.y}}};
  canvas.DrawPolyline(
      points,
      {.colour = colour, .stroke_width = static_cast<float>(thickness), .anti_alias = true});
}

}  // namespace gui
