#pragma once

#include <span>

#include "platform/graphics/bitmap.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

namespace gui {

// The display on which the toolkit shows its screen.
class DisplayBuffer {
 public:
  // Takes the size of the current mode, and forgets any saved screen.
  void SetDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& output);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGraphicsOutput() const { return output_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  // Keeps a copy of what the display shows, memory permitting, until the next save.
  void SaveScreenToDisplayBuffer();
  void RestoreScreenFromDisplayBuffer();

  // Copies parts of a bitmap to the same places on the display.
  void BlitDirtyRects(const platform::Bitmap& screen, std::span<const platform::Rect> rects);

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  platform::Bitmap saved_;
};

DisplayBuffer& GetDisplayBuffer();

}  // namespace gui
