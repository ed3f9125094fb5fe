#pragma once

#include <cstdint>

#include "gui/layouts/axis.h"
#include "gui/scene/view.h"
#include "platform/graphics/paint.h"

namespace gui {

// A rule in its layer's foreground colour.
class CSeparatorLine final : public CView {
 public:
  enum class Kind : uint8_t {
    EdgeLine = 0,  // One pixel along the bottom, or the right, edge.
    Band = 1,      // The whole layer.
    // A band that fades with the distance from its right end, its left end or its middle.
    GlowFromEnd = 4,
    GlowFromStart = 5,
    GlowFromMiddle = 6,
  };

  CSeparatorLine(CLayer& parent, Kind kind, Axis orientation)
      : CView(parent), kind_(kind), orientation_(orientation) {}

  void Paint(platform::Canvas& canvas) override;

 private:
  void PaintEdgeLine(platform::Canvas& canvas) const;
  void PaintGlow(platform::Canvas& canvas, int centre_x, int radius, platform::Colour outer) const;
  void DrawBand(platform::Canvas& canvas, const platform::Paint& paint) const;

  Kind kind_;
  Axis orientation_;
};

}  // namespace gui
