/*
 * Converts fan curves between temperature and duty on one side and pixels of a plot on the other,
 * with rounding in both directions.
 */
#include "frontend/fans/chart_points.h"

#include <algorithm>

#include "frontend/fans/fan_tables.h"

namespace frontend {
namespace {

constexpr int kFullScale = 100;

// Rounded to the nearest, and kept on the plot. A preset can push a temperature below zero.
uint32_t Rescale(uint32_t value, int from, int to) {
  // Adding half the divisor rounds: 33 of 100 on a width of 250 is (16500 + 100) / 200 = 83. The
  // cast makes a wrapped unsigned value negative again, so it is clamped to 0. `from` must not be
  // 0.
  return (2 * std::clamp(static_cast<int>(value), 0, from) * to + from) / (2 * from);
}

}  // namespace

FanCurve CurveToChart(const FanCurve& curve, platform::Point plot) {
  FanCurve pixels;
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    pixels.temperatures[i] = Rescale(curve.temperatures[i], kFullScale, plot.x);
    // Rows count downwards, so 100 percent is row 0 and 0 percent is row `plot.y`.
    pixels.duties[i] = Rescale(kFullScale - DutyToPercent(curve.duties[i]), kFullScale, plot.y);
  }
  return pixels;
}

FanCurve ChartToCurve(const FanCurve& pixels, platform::Point plot) {
  FanCurve curve;
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    curve.temperatures[i] = Rescale(pixels.temperatures[i], plot.x, kFullScale);
    // A point below the plot makes the difference wrap, which Rescale turns into 0 percent.
    curve.duties[i] = PercentToDuty(Rescale(plot.y - pixels.duties[i], plot.y, kFullScale));
  }
  return curve;
}

FanTable TableToChart(FanTable table, platform::Point plot) {
  for (FanCurve* curve :
       {&table.standard, &table.turbo, &table.silent, &table.full_speed, &table.manual}) {
    *curve = CurveToChart(*curve, plot);
  }
  return table;
}

}  // namespace frontend
