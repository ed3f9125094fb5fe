#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace gui {

// A bitmap to draw on that knows where it has ink, so that compositing can skip its transparent
// margins and copy it when it is opaque.
class CDrawingSurface {
 public:
  CDrawingSurface() = default;
  // Transparent; empty when there is no memory for it.
  CDrawingSurface(int width, int height);

  bool IsEmpty() const { return bitmap_.IsEmpty(); }
  platform::Bitmap& GetBitmap() { return bitmap_; }
  const platform::Bitmap& GetBitmap() const { return bitmap_; }
  platform::Canvas GetCanvas() { return platform::Canvas(bitmap_); }

  // Every pixel outside is transparent.
  const platform::Rect& GetInk() const { return ink_; }

  void Clear();
  // After drawing: finds the ink, and whether the bitmap is opaque, looking only where pixels were
  // written since the last survey. The ink may be found larger than it is, and an opaque bitmap
  // taken for one that is not, but never the other way.
  void Survey();
  // In place of a survey: takes every pixel for ink.
  void AssumeFull(bool opaque);

 private:
  platform::Bitmap bitmap_;
  platform::Rect ink_;
};

// The blur behind dialogs: a box filter 21 pixels wide, in place. The result is opaque.
void BlurSurface(platform::Bitmap& bitmap);

}  // namespace gui
