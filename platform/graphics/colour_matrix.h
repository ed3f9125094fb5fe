#pragma once

#include "base/result.h"
#include "platform/graphics/bitmap.h"

namespace platform {

// A copy of `area`, which lies inside the bitmap, with every colour put through the matrix.
Result<Bitmap> Recoloured(const Bitmap& bitmap, const Rect& area, const ColourMatrix& matrix);

}  // namespace platform
