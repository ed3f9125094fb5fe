#include "gui/scene/drawing_surface.h"

#include <algorithm>
#include <cstring>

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

bool AllOpaque(std::span<const Pixel> pixels) {
  return std::all_of(pixels.begin(), pixels.end(),
                     [](Pixel pixel) { return pixel >= platform::kBlack; });
}

}  // namespace

CDrawingSurface::CDrawingSurface(int width, int height)
    : bitmap_(platform::Bitmap::Create(width, height).value_or({})) {}

void CDrawingSurface::Clear() {
  bitmap_.Erase(ink_, platform::kTransparent);
  bitmap_.SetOpaque(false);
  ink_ = {};
}

void CDrawingSurface::Survey() {
  ink_ = {};
  const int width = bitmap_.Width();
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const Pixel* row = bitmap_.Row(y);
    const int first = FirstInk(row, width);
    if (first == width) continue;
    ink_ = ink_.Union({first, y, EndOfInk(row, first, width), y + 1});
  }
  bitmap_.SetOpaque(!ink_.IsEmpty() && AllOpaque(bitmap_.Pixels()));
}

void CDrawingSurface::AssumeFull(bool opaque) {
  ink_ = bitmap_.Bounds();
  bitmap_.SetOpaque(opaque);
}

void BlurSurface(platform::Bitmap& bitmap) { platform::BoxBlur(bitmap, kBackdropBlurRadius); }

}  // namespace gui
