#pragma once

// Putting pictures on the POST screen.

#include "boot/flow/boot_flow_state.h"
#include "boot/images/blt_picture.h"
#include "protocols/post_manager.h"

namespace boot {

struct PixelRect {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Position {
  Placement placement = Placement::Absolute;
  int64_t x = 0;
  int64_t y = 0;
};

// The smallest rectangle around both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);

// A logo takes at most two fifths of the screen's width and height, and sits a little above the
// middle, as operating systems expect when they keep it.
constexpr int64_t LogoShare(int64_t screen_extent) { return screen_extent * 2 / 5; }
int64_t LogoTop(int64_t height, ScreenResolution screen);

// Where a picture of that size goes. It may stick out of the screen.
PixelRect PlaceImage(const Position& position, int64_t width, int64_t height,
                     ScreenResolution screen);

// Draws what fits the screen, and returns the area that it covers.
PixelRect BltImage(const BltPicture& image, const Position& position);

// Draws only during a quiet boot.
void FillGraphicsRect(const PixelRect& rect, BltPicture::Pixel colour);

Result<BltPicture> ReadScreen(const PixelRect& rect);

// Bilinear.
Result<BltPicture> ScaleImage(const BltPicture& source, uint32_t width, uint32_t height);

}  // namespace boot
