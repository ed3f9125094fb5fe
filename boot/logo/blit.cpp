#include "boot/logo/blit.h"

#include <algorithm>

#include "boot/logo/graphics_mode.h"
#include "boot/post/post_screen.h"
#include "textui/screen/screen.h"

namespace boot {
namespace {

using Pixel = BltPicture::Pixel;

constexpr uint32_t kFractionBits = 8;
constexpr int32_t kOne = 1 << kFractionBits;

PixelRect ClipToScreen(const PixelRect& rect) {
  const ScreenResolution screen = GetScreenResolution();
  const int64_t left = std::max<int64_t>(rect.left, 0);
  const int64_t top = std::max<int64_t>(rect.top, 0);
  return {left, top, std::min<int64_t>(rect.left + rect.width, screen.width) - left,
          std::min<int64_t>(rect.top + rect.height, screen.height) - top};
}

// Where a destination pixel falls in the source, along one axis.
struct Sample {
  Sample(uint64_t index, uint64_t step, uint32_t source_size)
      : first(std::min<uint64_t>(index * step >> kFractionBits, source_size - 1)),
        second(std::min<size_t>(first + 1, source_size - 1)),
        fraction(static_cast<int32_t>(index * step % kOne)) {}

  int32_t Between(int32_t a, int32_t b) const { return a * kOne + fraction * (b - a); }

  size_t first;
  size_t second;
  int32_t fraction;
};

}  // namespace

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int64_t left = std::min(a.left, b.left);
  const int64_t top = std::min(a.top, b.top);
  return {left, top, std::max(a.left + a.width, b.left + b.width) - left,
          std::max(a.top + a.height, b.top + b.height) - top};
}

int64_t LogoTop(int64_t height, ScreenResolution screen) {
  return int64_t{screen.height} * 382 / 1000 - height / 2;
}

PixelRect PlaceImage(const Position& position, int64_t width, int64_t height,
                     ScreenResolution screen) {
  const int64_t centre = (screen.width - width) / 2;
  const int64_t middle = (screen.height - height) / 2;
  const int64_t right = screen.width - width - position.x;
  const int64_t bottom = screen.height - height - position.y;
  const bool is_logo_sized = width <= LogoShare(screen.width) && height <= LogoShare(screen.height);
  const auto at = [&](int64_t left, int64_t top) { return PixelRect{left, top, width, height}; };

  switch (position.placement) {
    case Placement::CentreTop:
      return at(centre, position.y);
    case Placement::RightTop:
      return at(right, position.y);
    case Placement::RightCentre:
      return at(right, middle);
    case Placement::RightBottom:
      return at(right, bottom);
    case Placement::CentreBottom:
      return at(centre, bottom);
    case Placement::LeftBottom:
      return at(position.x, bottom);
    case Placement::LeftCentre:
      return at(position.x, middle);
    case Placement::Centre:
      return at(centre, is_logo_sized ? LogoTop(height, screen) : middle);
    default:
      return at(position.x, position.y);
  }
}

PixelRect BltImage(const BltPicture& image, const Position& position) {
  const PixelRect placed =
      PlaceImage(position, image.width(), image.height(), GetScreenResolution());
  const PixelRect shown = ClipToScreen(placed);
  if (shown.empty()) return {};
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  graphics->Blt(graphics, const_cast<Pixel*>(image.pixels().data()), EfiBltBufferToVideo,
                shown.left - placed.left, shown.top - placed.top, shown.left, shown.top,
                shown.width, shown.height, image.width() * sizeof(Pixel));
  return shown;
}

void FillGraphicsRect(const PixelRect& rect, Pixel colour) {
  const PixelRect shown = ClipToScreen(rect);
  if (!QuietBoot() || shown.empty()) return;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  graphics->Blt(graphics, &colour, EfiBltVideoFill, 0, 0, shown.left, shown.top, shown.width,
                shown.height, 0);
}

Result<BltPicture> ReadScreen(const PixelRect& rect) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  if (graphics == nullptr || rect.empty()) return Error(EFI_UNSUPPORTED);
  BltPicture picture = TRY(BltPicture::Create(rect.width, rect.height));
  TRY(graphics->Blt(graphics, picture.pixels().data(), EfiBltVideoToBltBuffer, rect.left, rect.top,
                    0, 0, rect.width, rect.height, 0));
  return picture;
}

Result<BltPicture> ScaleImage(const BltPicture& source, uint32_t width, uint32_t height) {
  BltPicture scaled = TRY(BltPicture::Create(width, height));
  const uint64_t x_step = uint64_t{source.width()} * kOne / width;
  const uint64_t y_step = uint64_t{source.height()} * kOne / height;
  for (uint32_t row = 0; row < height; ++row) {
    const Sample y(row, y_step, source.height());
    const std::span<const Pixel> upper = source.row(y.first);
    const std::span<const Pixel> lower = source.row(y.second);
    const std::span<Pixel> out = scaled.row(row);
    for (uint32_t column = 0; column < width; ++column) {
      const Sample x(column, x_step, source.width());
      for (const auto channel : {&Pixel::Blue, &Pixel::Green, &Pixel::Red}) {
        const int32_t top = x.Between(upper[x.first].*channel, upper[x.second].*channel);
        const int32_t bottom = x.Between(lower[x.first].*channel, lower[x.second].*channel);
        out[column].*channel = y.Between(top, bottom) >> 2 * kFractionBits;
      }
    }
  }
  return scaled;
}

}  // namespace boot
