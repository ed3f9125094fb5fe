#pragma once

#include "platform/graphics/canvas.h"
#include "protocols/fan_table.h"

namespace gui {

// Draws fan curves whose points are pixels from the corner of the plot.
struct CurvePlot {
  static constexpr platform::Colour kDefaultColour = 0xFF1CECFE;

  // How a curve comes up from the bottom left corner.
  enum class Start : uint8_t {
    AtFirstPoint,    // Up the left edge, and level to the first point.
    AtSecondPoint,   // The same, skipping the first point.
    AlongTheBottom,  // Along the bottom, and straight up to the second point.
  };

  // The curve goes on, level, to the right edge.
  void Draw(platform::Canvas& canvas, const FanCurve& curve, Start start,
            platform::Colour colour) const;

  platform::Point size;    // Of the widget.
  platform::Point offset;  // From its edges to the plot.
  int thickness = 1;
};

}  // namespace gui
