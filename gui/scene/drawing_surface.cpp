#include "gui/scene/drawing_surface.h"

#include <algorithm>

#include "platform/graphics/blur.h"

namespace gui {
namespace {

using platform::Pixel;

constexpr int kBackdropBlurRadius = 10;

bool IsInk(Pixel pixel) { return pixel != 0; }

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
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const std::span<const Pixel> row(bitmap_.Row(y), bitmap_.Width());
    const auto first = std::find_if(row.begin(), row.end(), IsInk);
    if (first == row.end()) continue;
    const auto end = std::find_if(row.rbegin(), row.rend(), IsInk).base();
    ink_ = ink_.Union(
        {static_cast<int>(first - row.begin()), y, static_cast<int>(end - row.begin()), y + 1});
  }
  bitmap_.SetOpaque(!ink_.IsEmpty() && AllOpaque(bitmap_.Pixels()));
}

void CDrawingSurface::AssumeFull(bool opaque) {
  ink_ = bitmap_.Bounds();
  bitmap_.SetOpaque(opaque);
}

void BlurSurface(platform::Bitmap& bitmap) { platform::BoxBlur(bitmap, kBackdropBlurRadius); }

}  // namespace gui
