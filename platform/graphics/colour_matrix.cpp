/*
 * Copies part of a bitmap while sending each pixel through a colour matrix in whole-number
 * arithmetic. The matrix is converted to fixed point once; every pixel is then divided by its
 * alpha, mapped, clamped and multiplied by its new alpha.
 */
#include "platform/graphics/colour_matrix.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr int kFractionBits = 12;
constexpr size_t kColumns = 5;

using FixedMatrix = std::array<int64_t, std::tuple_size_v<ColourMatrix>>;

Pixel Recolour(Pixel pixel, const FixedMatrix& matrix) {
  const int alpha = AlphaOf(pixel);
  // Undoes the multiplication by alpha, rounded: channel 64 at alpha 128 gives (16320 + 64) / 128
  // = 128. Alpha 0 would divide by zero.
  const auto straight = [alpha](int channel) {
    return alpha == 0 ? 0 : (channel * kOpaque + alpha / 2) / alpha;
  };
  const std::array<int, kColumns> input{straight(RedOf(pixel)), straight(GreenOf(pixel)),
                                        straight(BlueOf(pixel)), alpha, 1};
  const auto output = [&](size_t row) {
    // Starting at half a unit makes the shift round to nearest.
    int64_t sum = 1 << (kFractionBits - 1);
    for (size_t i = 0; i < kColumns; ++i) sum += matrix[row * kColumns + i] * input[i];
    return static_cast<uint8_t>(std::clamp<int64_t>(sum >> kFractionBits, 0, kOpaque));
  };
  return Premultiplied(Argb(output(3), output(0), output(1), output(2)));
}

}  // namespace

Result<Bitmap> Recoloured(const Bitmap& bitmap, const Rect& area, const ColourMatrix& matrix) {
  FixedMatrix fixed;
  // 0.5 becomes 2048. PixelFloor saturates, which limits entries to 1024 in size.
  std::transform(matrix.begin(), matrix.end(), fixed.begin(),
                 [](float value) { return PixelFloor(value * (1 << kFractionBits) + 0.5F); });

  Bitmap result = TRY(Bitmap::Create(area.Width(), area.Height()));
  for (int y = 0; y < result.Height(); ++y) {
    const Pixel* source = bitmap.Row(area.top + y) + area.left;
    std::transform(source, source + result.Width(), result.Row(y),
                   [&fixed](Pixel pixel) { return Recolour(pixel, fixed); });
  }
  return result;
}

}  // namespace platform
