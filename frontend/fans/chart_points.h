#pragma once

// Fan curves as pixels of a plot whose width stands for 0 to 100 degrees, and whose height for 100
// down to 0 percent.

#include "platform/graphics/geometry.h"
#include "protocols/fan_table.h"

namespace frontend {

FanCurve CurveToChart(const FanCurve& curve, platform::Point plot);
FanCurve ChartToCurve(const FanCurve& pixels, platform::Point plot);

// With all five curves converted.
FanTable TableToChart(FanTable table, platform::Point plot);

}  // namespace frontend
