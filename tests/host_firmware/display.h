#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "tests/host_firmware/calls.h"
#include "uefi/graphics_output.h"

namespace host {

class Firmware;

// Graphics output, on a handle with a device path, over a frame buffer in memory.
class Display {
 public:
  struct Size {
    uint32_t width;
    uint32_t height;
  };
  struct Area {
    size_t x, y, width, height;
    friend bool operator==(const Area&, const Area&) = default;
  };

  // Starts in mode 0 of 800x600, 640x480, 1024x768.
  explicit Display(Firmware& firmware);
  // Offers other modes, and enters the first.
  void SetModes(std::vector<Size> modes);
  // Leaves the machine without graphics output.
  void Unplug();

  size_t width() const { return info_.HorizontalResolution; }
  size_t height() const { return info_.VerticalResolution; }
  // As 0xRRGGBB.
  uint32_t Pixel(size_t x, size_t y) const;
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  // Where each Blt since the last call has drawn.
  std::vector<Area> TakeDrawnAreas();
  void SavePng(const std::string& path) const;

  // Called after each Blt that writes the screen: the world outside, acting while a frame goes out.
  std::function<void()> on_draw;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* protocol() { return &protocol_; }
  EFI_HANDLE handle() const { return handle_; }

 private:
  EFI_STATUS QueryMode(uint32_t mode, size_t* info_size,
                       EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                 size_t source_x, size_t source_y, size_t destination_x, size_t destination_y,
                 size_t width, size_t height, size_t delta);
  bool IsOnScreen(const Area& area) const;

  Firmware& firmware_;
  Interface<EFI_GRAPHICS_OUTPUT_PROTOCOL, Display> protocol_{this};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<Size> modes_;
  std::vector<uint32_t> pixels_;
  std::vector<Area> drawn_;
};

}  // namespace host
