#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/paint.h"

namespace platform {

// Draws a filled, stroked or blurred box of any size from the mask of the smallest box with the
// same corners, by repeating its middle row and column. The few masks that a theme needs are
// rasterised once. Returns false, having drawn nothing, when the corners are too large to keep.
bool DrawCachedBox(Bitmap& target, const Rect& clip, const RectF& rect, float radius,
                   const Paint& paint);

}  // namespace platform
