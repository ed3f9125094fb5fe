#include "gui/scene/drawing_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/blit.h"
#include "platform/graphics/blur.h"

namespace gui {
namespace {

using platform::Pixel;

constexpr int kBackdropBlurRadius = 10;

// Four pixels at a time, two to a register: most of a row's margins are clear.
constexpr int kBlock = 4;

bool AnyInk(const Pixel* pixels) {
  uint64_t pairs[2];
  std::memcpy(pairs, pixels, sizeof(pairs));
  return (pairs[0] | pairs[1]) != 0;
}

// The first pixel with ink, or `width` when there is none.
int FirstInk(const Pixel* row, int width) {
  int x = 0;
  while (x + kBlock <= width && !AnyInk(row + x)) x += kBlock;
  while (x < width && row[x] == 0) ++x;
  return x;
}

// Past the last pixel with ink, at least `first`.
int EndOfInk(const Pixel* row, int first, int width) {
  int end = width;
  while (end - kBlock >= first && !AnyInk(row + end - kBlock)) end -= kBlock;
  while (end > first && row[end - 1] == 0) --end;
  return end;
}

bool AllOpaque(const platform::Bitmap& bitmap, const platform::Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* row = bitmap.Row(y);
    if (platform::NextTranslucent(row, area.left, area.right) != area.right) return false;
  }
  return true;
}

}  // namespace

CDrawingSurface::CDrawingSurface(int width, int height)
    : bitmap_(platform::Bitmap::Create(width, height).value_or({})) {}

void CDrawingSurface::Clear() {
  // With what was written and never surveyed, in case.
  bitmap_.Erase(ink_.Union(bitmap_.TakeWritten()), platform::kTransparent);
  bitmap_.SetOpaque(false);
  bitmap_.TakeWritten();  // What was erased holds no ink.
  ink_ = {};
}

// Only where the pixels may have changed since the last survey or clear: outside, the ink found
// before stays, and all else is clear as it was.
void CDrawingSurface::Survey() {
  const platform::Bitmap& pixels = bitmap_;
  const platform::Rect written = bitmap_.TakeWritten().Intersection(bitmap_.Bounds());
  const bool was_opaque = bitmap_.IsOpaque() && !ink_.IsEmpty();
  for (int y = written.top; y < written.bottom; ++y) {
    const Pixel* row = pixels.Row(y) + written.left;
    const int first = FirstInk(row, written.Width());
    if (first == written.Width()) continue;
    ink_ = ink_.Union(
        {written.left + first, y, written.left + EndOfInk(row, first, written.Width()), y + 1});
  }
  const bool covered = was_opaque || written == bitmap_.Bounds();
  bitmap_.SetOpaque(!ink_.IsEmpty() && covered && AllOpaque(pixels, written));
}

void CDrawingSurface::AssumeFull(bool opaque) {
  bitmap_.TakeWritten();
  ink_ = bitmap_.Bounds();
  bitmap_.SetOpaque(opaque);
}

void BlurSurface(platform::Bitmap& bitmap) { platform::BoxBlur(bitmap, kBackdropBlurRadius); }

}  // namespace gui
