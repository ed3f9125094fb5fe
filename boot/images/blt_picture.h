#pragma once

#include <span>

#include "base/owners.h"
#include "base/result.h"
#include "uefi/graphics_output.h"

namespace boot {

// A picture in the pixel format of the graphics output protocol: top row first, rows packed.
class BltPicture {
 public:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  // A black picture. EFI_UNSUPPORTED when it would be empty or have 2^30 pixels or more.
  static Result<BltPicture> Create(uint32_t width, uint32_t height);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  std::span<Pixel> pixels() { return {reinterpret_cast<Pixel*>(buffer_.data()), count()}; }
  std::span<const Pixel> pixels() const {
    return {reinterpret_cast<const Pixel*>(buffer_.data()), count()};
  }
  std::span<Pixel> row(size_t y) { return pixels().subspan(y * width_, width_); }
  std::span<const Pixel> row(size_t y) const { return pixels().subspan(y * width_, width_); }

 private:
  BltPicture(uint32_t width, uint32_t height, PoolBuffer buffer)
      : width_(width), height_(height), buffer_(std::move(buffer)) {}

  size_t count() const { return size_t{width_} * height_; }

  uint32_t width_;
  uint32_t height_;
  PoolBuffer buffer_;
};

}  // namespace boot
