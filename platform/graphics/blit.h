#pragma once

#include <cstdint>

#include "platform/graphics/colour.h"

// The canvas's inner loops, each over `count` pixels of one row. They use integer registers only:
// an emulator runs vector arithmetic lane by lane through helper calls, and these need no library
// guard.
namespace platform {

void SetSpan(Pixel* destination, int count, Pixel pixel);

void BlendSpan(Pixel* destination, int count, Pixel pixel);

// Blends `pixel` as far as `coverage` says.
void BlendMaskSpan(Pixel* destination, int count, Pixel pixel, const uint8_t* coverage);

void BlendPixelSpan(Pixel* destination, int count, const Pixel* source, uint8_t alpha);

}  // namespace platform
