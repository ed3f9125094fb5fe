#include "platform/graphics/blit.h"

#include <cstring>

namespace platform {

void SetSpan(Pixel* destination, int count, Pixel pixel) {
  constexpr int kBlock = 16;
  const uint64_t pair = uint64_t{pixel} << 32 | pixel;
  for (; count >= kBlock; count -= kBlock, destination += kBlock) {
#pragma GCC unroll 8
    for (int i = 0; i < kBlock; i += 2) std::memcpy(destination + i, &pair, sizeof(pair));
  }
  for (int i = 0; i < count; ++i) destination[i] = pixel;
}

void BlendSpan(Pixel* destination, int count, Pixel pixel) {
  if (pixel == 0) return;
  if (AlphaOf(pixel) == kOpaque) return SetSpan(destination, count, pixel);

  // Backgrounds are mostly runs of one colour.
  Pixel under = 0;
  Pixel result = pixel;
  for (int i = 0; i < count; ++i) {
    if (destination[i] != under) {
      under = destination[i];
      result = Blended(pixel, under);
    }
    destination[i] = result;
  }
}

void BlendMaskSpan(Pixel* destination, int count, Pixel pixel, const uint8_t* coverage) {
  for (int i = 0; i < count; ++i) {
    if (coverage[i] != 0) destination[i] = Blended(Scaled(pixel, coverage[i]), destination[i]);
  }
}

void BlendPixelSpan(Pixel* destination, int count, const Pixel* source, uint8_t alpha) {
  if (alpha != kOpaque) {
    for (int i = 0; i < count; ++i) {
      if (source[i] != 0) destination[i] = Blended(Scaled(source[i], alpha), destination[i]);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const Pixel pixel = source[i];
    if (pixel == 0) continue;
    destination[i] = AlphaOf(pixel) == kOpaque ? pixel : Blended(pixel, destination[i]);
  }
}

}  // namespace platform
