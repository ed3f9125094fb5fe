/*
 * Emulates a UEFI graphics output whose screen is a vector of 32-bit pixels. The constructor fills
 * in the protocol, enters the first of three modes and installs the protocol on a device handle.
 * SetMode gives the screen its size and blanks it, and Blt fills it or copies between it and a
 * caller's buffer. Each successful Blt to the screen is noted for TakeDrawnAreas and then
 * announced through on_draw. The current size lives in info_, which width(), height() and thus the
 * bounds checks read.
 */
#include "tests/host_firmware/display.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "tests/host_firmware/device_paths.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr uint32_t kColorBits = 0xFFFFFF;
constexpr uint8_t kPciDevice = 1;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(Display::Size size) {
  // The last value is the number of pixels per scan line. It equals the width, so rows have no
  // padding: on an 800 pixel wide screen, x 5, y 2 is at index 2 * 800 + 5 = 1605.
  return {0, size.width, size.height, PixelBlueGreenRedReserved8BitPerColor, {}, size.width};
}

}  // namespace

Display::Display(Firmware& firmware) : firmware_(firmware) {
  protocol_.QueryMode = Operation<Call::QueryGraphicsMode, &Display::QueryMode>;
  protocol_.SetMode = Operation<Call::SetGraphicsMode, &Display::SetMode>;
  protocol_.Blt = Operation<Call::Blt, &Display::Blt>;
  protocol_.Mode = &mode_;
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof info_;
  SetModes({{800, 600}, {640, 480}, {1024, 768}});
  handle_ = firmware.handles().Install(protocol_.get(),
                                       firmware.handles().AddDevice(PciPath(kPciDevice)));
}

void Display::SetModes(std::vector<Size> modes) {
  modes_ = std::move(modes);
  mode_.MaxMode = static_cast<uint32_t>(modes_.size());
  // With an empty list SetMode refuses, and the previous screen stays as it was.
  SetMode(0);
}

void Display::Unplug() { firmware_.handles().Remove(handle_); }

uint32_t Display::Pixel(size_t x, size_t y) const {
  return pixels_.at(y * width() + x) & kColorBits;
}

std::vector<Display::Area> Display::TakeDrawnAreas() { return std::exchange(drawn_, {}); }

void Display::SavePng(const std::string& path) const {
  std::vector<uint32_t> opaque = pixels_;
  // The PNG format reads the top byte as alpha. Pixels that were never drawn hold zero there and
  // would come out transparent.
  for (uint32_t& pixel : opaque) pixel |= ~kColorBits;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = info_.HorizontalResolution;
  image.height = info_.VerticalResolution;
  image.format = PNG_FORMAT_BGRA;
  // The row stride of 0 tells libpng that the rows are packed, and a result of 0 means failure.
  if (png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) == 0) {
    ReportMisuse("cannot write " + path + ": " + image.message);
  }
}

EFI_STATUS Display::QueryMode(uint32_t mode, size_t* info_size,
                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= modes_.size() || info_size == nullptr || info == nullptr)
    return EFI_INVALID_PARAMETER;
  *info = firmware_.pool().Duplicate<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION>(
      BytesOf(Describe(modes_[mode])));
  *info_size = sizeof **info;
  return EFI_SUCCESS;
}

EFI_STATUS Display::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  info_ = Describe(modes_[mode]);
  // The new info_ must be in place by now, since width() and height() read it. Clearing first
  // makes resize zero every pixel instead of keeping old ones, and the frame buffer address is
  // taken afterwards because resizing can move the data.
  pixels_.clear();
  pixels_.resize(width() * height());
  mode_.Mode = mode;
  mode_.FrameBufferBase = reinterpret_cast<uintptr_t>(pixels_.data());
  mode_.FrameBufferSize = pixels_.size() * sizeof(uint32_t);
  return EFI_SUCCESS;
}

bool Display::IsOnScreen(const Area& area) const {
  // Subtracting after the position check avoids the overflow that x + width could have. On an 800
  // pixel wide screen, x 700 with width 200 fails because 200 > 800 - 700.
  return area.x <= width() && area.width <= width() - area.x && area.y <= height() &&
         area.height <= height() - area.y;
}

EFI_STATUS Display::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                        EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                        size_t source_y, size_t destination_x, size_t destination_y, size_t width,
                        size_t height, size_t delta) {
  const Area source{source_x, source_y, width, height};
  const Area destination{destination_x, destination_y, width, height};
  const bool reads_screen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writes_screen = operation != EfiBltVideoToBltBuffer;
  // An area that is partly off the screen is refused as a whole, not clipped.
  if (width == 0 || height == 0 || operation > EfiBltVideoToVideo ||
      (reads_screen && !IsOnScreen(source)) || (writes_screen && !IsOnScreen(destination))) {
    return EFI_INVALID_PARAMETER;
  }
  const size_t row_size = width * sizeof *buffer;
  const auto on_screen = [&](const Area& area, size_t row) {
    return &pixels_[(area.y + row) * this->width() + area.x];
  };
  const auto in_buffer = [&](const Area& area, size_t row) {
    // A delta of 0 means that the buffer's rows are as long as the copy. At width 10, row 3 of an
    // area at y 0 then starts 3 * 40 = 120 bytes in; with a delta of 256 it starts at 768.
    return reinterpret_cast<uint8_t*>(buffer + area.x) +
           (area.y + row) * (delta != 0 ? delta : row_size);
  };
  for (size_t step = 0; step < height; ++step) {
    // Bottom up when moving down, so that an overlapping copy reads each row before it is lost.
    const size_t row = destination_y > source_y ? height - 1 - step : step;
    if (operation == EfiBltVideoFill) {
      std::fill_n(on_screen(destination, row), width, std::bit_cast<uint32_t>(*buffer));
      continue;
    }
    const void* from =
        reads_screen ? static_cast<void*>(on_screen(source, row)) : in_buffer(source, row);
    void* to = writes_screen ? static_cast<void*>(on_screen(destination, row))
                             : in_buffer(destination, row);
    // Source and destination can overlap within a row when an area moves sideways, which memcpy
    // would not allow.
    std::memmove(to, from, row_size);
  }
  // The area is noted before the callback runs, so on_draw can already take it.
  if (writes_screen) {
    drawn_.push_back(destination);
    if (on_draw) on_draw();
  }
  return EFI_SUCCESS;
}

}  // namespace host
