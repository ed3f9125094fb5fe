#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/graphics/blit.h"

namespace platform {
namespace {

Bitmap::Run WidestOpaqueRun(const Pixel* row, int width) {
  Bitmap::Run widest;
  for (int x = 0; x < width;) {
    const int left = x = NextOpaque(row, x, width);
    x = NextTranslucent(row, x, width);
    if (x - left > widest.right - widest.left) widest = {left, x};
  }
  return widest;
}

}  // namespace

Result<Bitmap> Bitmap::Create(int width, int height) {
  if (width < 0 || height < 0) return Error(EFI_INVALID_PARAMETER);
  if (width == 0 || height == 0) return Bitmap();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width > kMaxSide || height > kMaxSide || count > kMaxPixels) {
    return Error(EFI_OUT_OF_RESOURCES);
  }

  Bitmap bitmap;
  bitmap.pixels_.reset(static_cast<Pixel*>(std::calloc(count, sizeof(Pixel))));
  if (!bitmap.pixels_) return Error(EFI_OUT_OF_RESOURCES);
  bitmap.width_ = width;
  bitmap.height_ = height;
  return bitmap;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  pixels_ = std::move(other.pixels_);
  runs_ = std::move(other.runs_);
  version_ = other.version_;
  written_ = std::exchange(other.written_, {});
  other.Changed({});
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = other.opaque_;
  return *this;
}

void Bitmap::Erase(const Rect& area, Colour colour) {
  const Rect inside = area.Intersection(Bounds());
  if (inside.IsEmpty()) return;
  const Pixel pixel = Premultiplied(colour);
  for (int y = inside.top; y < inside.bottom; ++y) {
    SetSpan(RowToWrite(y, inside.left, inside.right) + inside.left, inside.Width(), pixel);
  }
}

void Bitmap::CopyPixelsFrom(ByteSpan bytes) {
  Changed(Bounds());
  const size_t count = std::min(Pixels().size(), bytes.size() / sizeof(Pixel));
  if (count > 0) std::memcpy(pixels_.get(), bytes.data(), count * sizeof(Pixel));
}

Bitmap::Run Bitmap::OpaqueRun(int y) const {
  if (runs_.size() != static_cast<size_t>(height_)) runs_.assign(height_, {});
  KnownRun& known = runs_[y];
  if (known.version != version_) {
    const Run run = WidestOpaqueRun(std::as_const(*this).Row(y), width_);
    known = {version_, static_cast<int16_t>(run.left), static_cast<int16_t>(run.right)};
  }
  return {known.left, known.right};
}

std::optional<Bitmap::Run> Bitmap::KnownOpaqueRun(int y) const {
  if (runs_.size() != static_cast<size_t>(height_) || runs_[y].version != version_) {
    return std::nullopt;
  }
  return Run{runs_[y].left, runs_[y].right};
}

void Bitmap::Free::operator()(Pixel* pixels) const { std::free(pixels); }

}  // namespace platform
