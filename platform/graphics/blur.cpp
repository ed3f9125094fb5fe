#include "platform/graphics/blur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// A channel's sum over the widest window still fits in 16 bits.
constexpr int kMaxRadius = 127;

// Sums of red, green and blue, 16 bits each, so that one addition serves all three.
using ChannelSums = uint64_t;

constexpr ChannelSums Spread(Pixel pixel) {
  return ChannelSums{RedOf(pixel)} << 32 | ChannelSums{GreenOf(pixel)} << 16 | BlueOf(pixel);
}

// Divides the sums of a window by its size, by table.
class WindowMean {
 public:
  explicit WindowMean(int radius) {
    const size_t taps = 2 * static_cast<size_t>(radius) + 1;
    quotients_.resize(256 * taps);
    for (size_t i = 0; i < quotients_.size(); ++i) quotients_[i] = static_cast<uint8_t>(i / taps);
  }

  Pixel Of(ChannelSums sums) const {
    return Argb(kOpaque, quotients_[sums >> 32], quotients_[(sums >> 16) & 0xFFFF],
                quotients_[sums & 0xFFFF]);
  }

 private:
  std::vector<uint8_t> quotients_;
};

void BlurAcross(Bitmap& bitmap, int radius, const WindowMean& mean, Pixel* original) {
  const int last = bitmap.Width() - 1;
  for (int y = 0; y < bitmap.Height(); ++y) {
    Pixel* row = bitmap.Row(y);
    std::copy_n(row, bitmap.Width(), original);
    ChannelSums sums = 0;
    for (int x = -radius; x <= radius; ++x) sums += Spread(original[std::clamp(x, 0, last)]);
    for (int x = 0; x <= last; ++x) {
      row[x] = mean.Of(sums);
      sums += Spread(original[std::min(x + radius + 1, last)]);
      sums -= Spread(original[std::max(x - radius, 0)]);
    }
  }
}

// Works row by row, for the sake of the cache. `originals` is a ring of the last radius + 1 rows as
// they were before they were overwritten.
void BlurDown(Bitmap& bitmap, int radius, const WindowMean& mean, Bitmap& originals) {
  const int width = bitmap.Width();
  const int last = bitmap.Height() - 1;
  std::vector<ChannelSums> column_sums(static_cast<size_t>(width));
  ChannelSums* sums = column_sums.data();
  for (int y = -radius; y <= radius; ++y) {
    const Pixel* row = bitmap.Row(std::clamp(y, 0, last));
    for (int x = 0; x < width; ++x) sums[x] += Spread(row[x]);
  }
  for (int y = 0; y <= last; ++y) {
    Pixel* row = bitmap.Row(y);
    std::copy_n(row, width, originals.Row(y % originals.Height()));
    const Pixel* entering = bitmap.Row(std::min(y + radius + 1, last));
    const Pixel* leaving = originals.Row(std::max(y - radius, 0) % originals.Height());
    for (int x = 0; x < width; ++x) {
      const ChannelSums window = sums[x];
      sums[x] += Spread(entering[x]) - Spread(leaving[x]);
      row[x] = mean.Of(window);
    }
  }
}

// One box filter along a line of `count` values that lie `step` apart, with zeros beyond its ends.
void BlurLine(uint8_t* values, int count, ptrdiff_t step, int radius, uint8_t* original) {
  for (int i = 0; i < count; ++i) original[i] = values[i * step];
  const int taps = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += original[i];
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) sum += original[i + radius];
    values[i * step] = static_cast<uint8_t>((sum + radius) / taps);
    if (i >= radius) sum -= original[i - radius];
  }
}

// Three box filters in a row come close to a Gaussian. Their radii add up to `radius`.
void Soften(Mask& mask, int radius) {
  const int width = mask.Bounds().Width();
  const int height = mask.Bounds().Height();
  const auto stride = static_cast<ptrdiff_t>(mask.Stride());
  std::vector<uint8_t> scratch(static_cast<size_t>(std::max(width, height)));
  for (const int pass : {(radius + 2) / 3, (radius + 1) / 3, radius / 3}) {
    if (pass == 0) break;
    for (int y = 0; y < height; ++y) BlurLine(mask.Row(y), width, 1, pass, scratch.data());
    for (int x = 0; x < width; ++x) BlurLine(mask.Row(0) + x, height, stride, pass, scratch.data());
  }
}

uint8_t Styled(int soft, int sharp, BlurStyle style) {
  const int outside = soft * (kOpaque - sharp) / kOpaque;
  switch (style) {
    case BlurStyle::Solid:
      return static_cast<uint8_t>(sharp + outside);
    case BlurStyle::Outer:
      return static_cast<uint8_t>(outside);
    case BlurStyle::Inner:
      return static_cast<uint8_t>(soft * sharp / kOpaque);
    case BlurStyle::Normal:
      break;
  }
  return static_cast<uint8_t>(soft);
}

}  // namespace

void BoxBlur(Bitmap& bitmap, int radius) {
  radius = std::clamp(radius, 0, kMaxRadius);
  auto originals = Bitmap::Create(bitmap.Width(), radius + 1);
  if (bitmap.IsEmpty() || !originals) return;
  const WindowMean mean(radius);
  BlurAcross(bitmap, radius, mean, originals->Row(0));
  BlurDown(bitmap, radius, mean, *originals);
}

Mask Blurred(const Mask& mask, Blur blur) {
  if (blur.radius < 1 || mask.IsEmpty()) return mask;
  const int radius = std::min(blur.radius, kMaxRadius);

  Mask sharp(mask.Bounds().Inset(-radius));
  for (int y = 0; y < mask.Bounds().Height(); ++y) {
    std::copy_n(mask.Row(y), mask.Bounds().Width(), sharp.Row(y + radius) + radius);
  }
  Mask soft = sharp;
  Soften(soft, radius);
  for (size_t i = 0; i < soft.ByteSize(); ++i) {
    soft.Row(0)[i] = Styled(soft.Row(0)[i], sharp.Row(0)[i], blur.style);
  }
  return soft;
}

}  // namespace platform
