#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"

namespace platform {

// Replaces each pixel by the mean of the square of 2 * radius + 1 pixels around it: across first,
// then down, each mean rounded down. Pixels beyond the edge repeat the edge. The result is opaque.
// The cost does not depend on the radius, which is at most 127. Without the memory for a few rows
// the bitmap stays as it is.
void BoxBlur(Bitmap& bitmap, int radius);

// A soft copy of the mask, larger by the blur's radius on every side.
Mask Blurred(const Mask& mask, Blur blur);

}  // namespace platform
