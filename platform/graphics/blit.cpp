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

namespace {

void BlendPixel(Pixel& destination, Pixel pixel) {
  if (pixel == 0) return;
  destination = AlphaOf(pixel) == kOpaque ? pixel : Blended(pixel, destination);
}

}  // namespace

void BlendPixelSpan(Pixel* destination, int count, const Pixel* source, uint8_t alpha) {
  if (alpha != kOpaque) {
    for (int i = 0; i < count; ++i) {
      if (source[i] != 0) destination[i] = Blended(Scaled(source[i], alpha), destination[i]);
    }
    return;
  }
  // Most of a picture is wholly opaque or wholly clear: four pixels at a time, two to a register,
  // are copied or passed over as they are.
  constexpr uint64_t kBothOpaque = 0xFF000000FF000000;
  constexpr int kBlock = 4;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    uint64_t pairs[2];
    std::memcpy(pairs, source + i, sizeof(pairs));
    if ((pairs[0] & pairs[1] & kBothOpaque) == kBothOpaque) {
      std::memcpy(destination + i, pairs, sizeof(pairs));
    } else if ((pairs[0] | pairs[1]) != 0) {
      for (int j = i; j < i + kBlock; ++j) BlendPixel(destination[j], source[j]);
    }
  }
  for (; i < count; ++i) BlendPixel(destination[i], source[i]);
}

}  // namespace platform
