#pragma once

#include "boot/images/jpeg_markers.h"

namespace boot {

// The bytes of a pixel, and which of them holds which colour.
struct PixelFormat {
  uint8_t size;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
inline constexpr PixelFormat kBltFormat{.size = 4, .red = 2, .green = 1, .blue = 0};
inline constexpr PixelFormat kRgbFormat{.size = 3, .red = 0, .green = 1, .blue = 2};

// `height` packed rows of `width` pixels.
struct JpegOutput {
  uint8_t* bytes;
  size_t width;
  size_t height;
  PixelFormat format;
};

// Decodes the picture, or as much of it as the data holds. EFI_UNSUPPORTED for damaged data.
EFI_STATUS DecodeJpegScan(const JpegLayout& layout, const JpegOutput& output);

}  // namespace boot
