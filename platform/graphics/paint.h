#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"

namespace platform {

class Typeface;

enum class PaintStyle : uint8_t { Fill, Stroke };

enum class BlurStyle : uint8_t {
  Normal,  // Soft on both sides of the edge.
  Solid,   // Solid inside, soft outside.
  Outer,   // Nothing inside, soft outside: a glow.
  Inner,   // Soft inside, nothing outside.
};

// Softens the edge of a rectangle, a rounded rectangle or text. A radius below 1 does nothing.
struct Blur {
  int radius = 0;
  BlurStyle style = BlurStyle::Normal;

  friend constexpr bool operator==(const Blur&, const Blur&) = default;
};

// From `inner` at the centre to `outer` at the radius and beyond.
struct RadialGradient {
  PointF centre;
  float radius = 0;
  Colour inner = kBlack;
  Colour outer = kTransparent;
};

// How a canvas draws: `canvas.DrawRect(box, {.colour = kWhite})`. Designated fields go in this
// order.
struct Paint {
  Colour colour = kBlack;  // Bitmaps take only its alpha.
  PaintStyle style = PaintStyle::Fill;
  float stroke_width = 0;      // 0 is a hairline: one pixel at any scale.
  bool anti_alias = false;     // For shapes; text is always smooth.
  bool filter_bitmap = false;  // Interpolate when a bitmap is stretched or turned.
  Blur blur = {};
  std::optional<RadialGradient> gradient = {};  // For shapes, in place of the colour.
  const ColourMatrix* colour_matrix = nullptr;  // For bitmaps.
  Typeface* typeface = nullptr;                 // Without one, text draws nothing and measures 0.
  int text_size = 12;                           // Pixels to the em.
};

}  // namespace platform
