#include "platform/graphics/blit.h"

#include <emmintrin.h>

#include <cstring>

namespace platform {
namespace {

// Four pixels to a register. Each channel is widened to 16 bits and rounded as Scaled() rounds
// it, so that these give what the scalar forms give, bit for bit.
constexpr int kBlock = 4;

[[gnu::always_inline]] inline __m128i Load(const Pixel* pixels) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

[[gnu::always_inline]] inline void Store(Pixel* pixels, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

// Two pixels' channels, each times its 16-bit factor / 255, rounded.
[[gnu::always_inline]] inline __m128i ScaledChannels(__m128i channels, __m128i factors) {
  const __m128i product = _mm_add_epi16(_mm_mullo_epi16(channels, factors), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
}

// Each pixel's factor in all four of its channels, for two pixels.
[[gnu::always_inline]] inline __m128i AlphaFactors(__m128i channels) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

// Scaled() of four pixels, the factors given for pixels 0-1 and 2-3.
[[gnu::always_inline]] inline __m128i Scaled4(__m128i pixels, __m128i low_factors,
                                              __m128i high_factors) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(ScaledChannels(_mm_unpacklo_epi8(pixels, zero), low_factors),
                          ScaledChannels(_mm_unpackhi_epi8(pixels, zero), high_factors));
}

// Blended() of four pixels. The sum is taken a pixel at a time, carries included, as the scalar
// form takes it.
[[gnu::always_inline]] inline __m128i Blended4(__m128i source, __m128i destination) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(kOpaque);
  const __m128i low = _mm_sub_epi16(full, AlphaFactors(_mm_unpacklo_epi8(source, zero)));
  const __m128i high = _mm_sub_epi16(full, AlphaFactors(_mm_unpackhi_epi8(source, zero)));
  return _mm_add_epi32(source, Scaled4(destination, low, high));
}

// Four coverage bytes, each spread over its pixel's four channels: pixels 0-1 and 2-3.
[[gnu::always_inline]] inline void CoverageFactors(const uint8_t* coverage, __m128i& low,
                                                   __m128i& high) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, coverage, sizeof(bytes));
  const __m128i words =
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128());
  const __m128i pairs = _mm_unpacklo_epi16(words, words);
  low = _mm_unpacklo_epi32(pairs, pairs);
  high = _mm_unpackhi_epi32(pairs, pairs);
}

// A bit for each of four pixels that is opaque.
[[gnu::always_inline]] inline int OpaqueMaskOf(__m128i pixels) {
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  const __m128i masked = _mm_and_si128(pixels, alphas);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(masked, alphas)));
}

[[gnu::always_inline]] inline int OpaqueMask(const Pixel* pixels) {
  return OpaqueMaskOf(Load(pixels));
}

[[gnu::always_inline]] inline bool AllEqual(__m128i a, __m128i b) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
}

// Whether the four blocks from `source` and `below` each equal `pixels` and `under`.
[[gnu::always_inline]] inline bool RepeatFourTimes(const Pixel* source, const Pixel* below,
                                                   __m128i pixels, __m128i under) {
  __m128i same = _mm_set1_epi32(-1);
#pragma GCC unroll 4
  for (int k = 0; k < 4 * kBlock; k += kBlock) {
    same = _mm_and_si128(same, _mm_and_si128(_mm_cmpeq_epi32(Load(source + k), pixels),
                                             _mm_cmpeq_epi32(Load(below + k), under)));
  }
  return _mm_movemask_epi8(same) == 0xFFFF;
}

void BlendPixel(Pixel& destination, Pixel pixel) {
  if (pixel == 0) return;
  destination = AlphaOf(pixel) == kOpaque ? pixel : Blended(pixel, destination);
}

}  // namespace

void SetSpan(Pixel* destination, int count, Pixel pixel) {
  constexpr int kRun = 16;
  const uint64_t pair = uint64_t{pixel} << 32 | pixel;
  for (; count >= kRun; count -= kRun, destination += kRun) {
#pragma GCC unroll 8
    for (int i = 0; i < kRun; i += 2) std::memcpy(destination + i, &pair, sizeof(pair));
  }
  for (int i = 0; i < count; ++i) destination[i] = pixel;
}

void BlendSpan(Pixel* destination, int count, Pixel pixel) {
  if (pixel == 0) return;
  if (AlphaOf(pixel) == kOpaque) return SetSpan(destination, count, pixel);

  // Backgrounds are mostly runs of one colour: a block of the colour blended last takes the
  // result blended last.
  const __m128i source = _mm_set1_epi32(static_cast<int>(pixel));
  __m128i under = _mm_setzero_si128();
  __m128i result = source;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    const __m128i below = Load(destination + i);
    if (AllEqual(below, under)) {
      Store(destination + i, result);
      continue;
    }
    const __m128i blended = Blended4(source, below);
    Store(destination + i, blended);
    under = _mm_shuffle_epi32(below, _MM_SHUFFLE(3, 3, 3, 3));
    result = _mm_shuffle_epi32(blended, _MM_SHUFFLE(3, 3, 3, 3));
  }
  for (; i < count; ++i) destination[i] = Blended(pixel, destination[i]);
}

void BlendMaskSpan(Pixel* destination, int count, Pixel pixel, const uint8_t* coverage) {
  const __m128i source = _mm_set1_epi32(static_cast<int>(pixel));
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, coverage + i, sizeof(bytes));
    if (bytes == 0) continue;  // Most of a glyph's box is clear.
    __m128i low;
    __m128i high;
    CoverageFactors(coverage + i, low, high);
    Store(destination + i, Blended4(Scaled4(source, low, high), Load(destination + i)));
  }
  for (; i < count; ++i) {
    if (coverage[i] != 0) destination[i] = Blended(Scaled(pixel, coverage[i]), destination[i]);
  }
}

void BlendPixelSpan(Pixel* destination, int count, const Pixel* source, uint8_t alpha) {
  int i = 0;
  if (alpha != kOpaque) {
    // A fading picture is mostly a few colours over a few colours: a block that meets what the
    // last one met takes the last one's result. The first block meets nothing, as a clear block
    // is passed over before the comparison. Once a block has repeated, the run is taken four
    // blocks at a time.
    const __m128i factors = _mm_set1_epi16(alpha);
    __m128i last_pixels = _mm_setzero_si128();
    __m128i last_below = _mm_setzero_si128();
    __m128i last_result = _mm_setzero_si128();
    bool repeated = false;
    for (; i + kBlock <= count; i += kBlock) {
      for (; repeated && i + 4 * kBlock <= count &&
             RepeatFourTimes(source + i, destination + i, last_pixels, last_below);
           i += 4 * kBlock) {
#pragma GCC unroll 4
        for (int k = 0; k < 4 * kBlock; k += kBlock) Store(destination + i + k, last_result);
      }
      if (i + kBlock > count) break;
      const __m128i pixels = Load(source + i);
      repeated = false;
      if (AllEqual(pixels, _mm_setzero_si128())) continue;
      const __m128i below = Load(destination + i);
      const __m128i same =
          _mm_and_si128(_mm_cmpeq_epi32(pixels, last_pixels), _mm_cmpeq_epi32(below, last_below));
      repeated = _mm_movemask_epi8(same) == 0xFFFF;
      if (!repeated) {
        last_pixels = pixels;
        last_below = below;
        last_result = Blended4(Scaled4(pixels, factors, factors), below);
      }
      Store(destination + i, last_result);
    }
    for (; i < count; ++i) {
      if (source[i] != 0) destination[i] = Blended(Scaled(source[i], alpha), destination[i]);
    }
    return;
  }
  // Most of a picture is wholly opaque or wholly clear: such blocks are copied or passed over as
  // they are.
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000));
  for (; i + kBlock <= count; i += kBlock) {
    const __m128i pixels = Load(source + i);
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphas), alphas));
    if (opaque == 0xFFFF) {
      Store(destination + i, pixels);
    } else if (!AllEqual(pixels, _mm_setzero_si128())) {
      Store(destination + i, Blended4(pixels, Load(destination + i)));
    }
  }
  for (; i < count; ++i) BlendPixel(destination[i], source[i]);
}

}  // namespace platform

namespace platform {

int NextOpaque(const Pixel* row, int x, int width) {
  while (x + kBlock <= width && OpaqueMask(row + x) == 0) x += kBlock;
  while (x < width && AlphaOf(row[x]) != kOpaque) ++x;
  return x;
}

int NextTranslucent(const Pixel* row, int x, int width) {
  constexpr int kAllOpaque = (1 << kBlock) - 1;
  // Sixteen pixels a turn while they are all opaque, as most rows of a card are from end to end:
  // the four blocks' alpha bytes are ANDed together.
  while (x + 4 * kBlock <= width) {
    const __m128i first = _mm_and_si128(Load(row + x), Load(row + x + kBlock));
    const __m128i second = _mm_and_si128(Load(row + x + 2 * kBlock), Load(row + x + 3 * kBlock));
    if (OpaqueMaskOf(_mm_and_si128(first, second)) != kAllOpaque) break;
    x += 4 * kBlock;
  }
  while (x + kBlock <= width && OpaqueMask(row + x) == kAllOpaque) x += kBlock;
  while (x < width && AlphaOf(row[x]) == kOpaque) ++x;
  return x;
}

}  // namespace platform
