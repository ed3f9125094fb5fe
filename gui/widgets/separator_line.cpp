#include "gui/widgets/separator_line.h"

#include "gui/scene/layer.h"
#include "platform/graphics/canvas.h"

namespace gui {

using platform::Rect;

void CSeparatorLine::Paint(platform::Canvas& canvas) {
  const int width = GetLayer().GetWidth();
  const platform::Colour colour = GetLayer().GetForegroundColour();
  switch (kind_) {
    case Kind::EdgeLine:
      return PaintEdgeLine(canvas);
    case Kind::Band:
      return DrawBand(canvas, {.colour = colour});
    case Kind::GlowFromEnd:
      return PaintGlow(canvas, width, width, platform::kTransparent);
    case Kind::GlowFromStart:
      return PaintGlow(canvas, 0, width, platform::WithAlpha(colour, 0));
    case Kind::GlowFromMiddle:
      return PaintGlow(canvas, width / 2, width / 2, platform::kTransparent);
  }
}

void CSeparatorLine::PaintEdgeLine(platform::Canvas& canvas) const {
  const int width = GetLayer().GetWidth();
  const int height = GetLayer().GetHeight();
  const Rect edge = orientation_ == Axis::Horizontal ? Rect{0, height - 1, width, height}
                                                     : Rect{width - 1, 0, width, height};
  canvas.DrawRect(edge, {.colour = GetLayer().GetForegroundColour()});
}

void CSeparatorLine::PaintGlow(platform::Canvas& canvas, int centre_x, int radius,
                               platform::Colour outer) const {
  platform::Paint paint{.colour = GetLayer().GetForegroundColour()};
  if (radius > 0) {
    paint.gradient = {ToFloat(platform::Point{centre_x, GetLayer().GetHeight() / 2}),
                      static_cast<float>(radius), paint.colour, outer};
  }
  DrawBand(canvas, paint);
}

void CSeparatorLine::DrawBand(platform::Canvas& canvas, const platform::Paint& paint) const {
  canvas.DrawRect(Rect{0, 0, GetLayer().GetWidth(), GetLayer().GetHeight()}, paint);
}

}  // namespace gui
