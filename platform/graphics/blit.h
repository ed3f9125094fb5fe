#pragma once

#include <cstdint>

#include "platform/graphics/colour.h"

// The canvas's inner loops, each over `count` pixels of one row. They work four pixels at a time
// in SSE2 registers, with the same rounding as the scalar forms in colour.h, so that a pixel's
// value never depends on where in a row it falls. They need no library guard.
namespace platform {

void SetSpan(Pixel* destination, int count, Pixel pixel);

void BlendSpan(Pixel* destination, int count, Pixel pixel);

// Blends `pixel` as far as `coverage` says.
void BlendMaskSpan(Pixel* destination, int count, Pixel pixel, const uint8_t* coverage);

void BlendPixelSpan(Pixel* destination, int count, const Pixel* source, uint8_t alpha);

// From `x`, the first pixel of the row that is opaque, or not opaque; `width` when there is none.
int NextOpaque(const Pixel* row, int x, int width);
int NextTranslucent(const Pixel* row, int x, int width);

}  // namespace platform
