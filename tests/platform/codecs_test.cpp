/*
 * Packs data with zlib, liblzma and libpng, unpacks it with the platform's own decoders and
 * compares the two. Each format is also fed input that is cut short, damaged or too large for its
 * output, and the exact status is checked where it matters. Long noise with distant repeats makes
 * the packed stream long enough for a decoder to stop and resume. The PNG tests build their files
 * in memory from a table of formats or from raw RGBA bytes, and expect premultiplied pixels back.
 */
#include <gtest/gtest.h>
#include <lzma.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/codecs/deflate.h"
#include "platform/codecs/lzma.h"
#include "platform/codecs/png.h"

namespace platform {
namespace {

// Packs to several slices, and unpacks to many more.
Bytes LongSample() {
  Bytes sample(400'000);
  uint32_t noise = 1;
  for (size_t i = 0; i < sample.size(); ++i) {
    noise = noise * 1664525 + 1013904223;
    // The first 100,000 bytes are noise, which hardly packs; the rest repeats what came 20,000
    // bytes earlier, so byte 100,000 equals byte 80,000. That distance lies within deflate's
    // window of 32 KiB, so both formats can use long matches.
    sample[i] = i < 100'000 ? static_cast<uint8_t>(noise >> 24) : sample[i - 20'000];
  }
  return sample;
}

// zlib wraps the deflate stream in a two-byte header and a four-byte check sum. Both are cut off,
// as Inflate takes the bare stream. `size` goes in as the room available and comes back as the
// length written.
Bytes Deflated(ByteSpan data) {
  constexpr size_t kHeader = 2;
  constexpr size_t kChecksum = 4;
  uLongf size = compressBound(data.size());
  Bytes wrapped(size);
  compress(wrapped.data(), &size, data.data(), data.size());
  return Copy(ByteSpan(wrapped).subspan(kHeader, size - kHeader - kChecksum));
}

constexpr size_t kDictionarySizeOffset = 1;
constexpr size_t kUnpackedSizeOffset = 5;

// The .lzma header is one byte of properties, four of dictionary size and eight of unpacked size.
// The encoder cannot know the size in advance and marks it unknown, so the real one is written
// over it afterwards.
Bytes LzmaPacked(ByteSpan data) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 0);
  lzma_stream stream = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
  Bytes packed(data.size() + 100);
  stream.next_in = data.data();
  stream.avail_in = data.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  // One call has to take all input and flush all output, so the buffer must hold the whole packed
  // stream.
  EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  packed.resize(stream.total_out);
  lzma_end(&stream);
  const uint64_t size = data.size();
  std::memcpy(&packed[kUnpackedSizeOffset], &size, sizeof(size));
  return packed;
}

TEST(Inflate, UnpacksAcrossSlicesAndRefusesWhatIsWrong) {
  const Bytes sample = LongSample();
  const Bytes packed = Deflated(sample);
  Bytes output(sample.size());
  EXPECT_EQ(Inflate(packed, output).value_or(0), sample.size());
  EXPECT_EQ(output, sample);
  // An empty stream unpacks to 0 bytes. The fallback is 1 here, so that a failure cannot pass for
  // that result.
  EXPECT_EQ(Inflate(Deflated({}), {}).value_or(1), 0U);

  // The status tells the two kinds of failure apart: an output one byte short is too small, while
  // input that stops early, or is missing altogether, is corrupted.
  EXPECT_EQ(Inflate(packed, std::span(output).subspan(1)).status(), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(Inflate(ByteSpan(packed).first(9000), output).status(), EFI_VOLUME_CORRUPTED);
  // The lowest three bits of 0xFF announce a last block of type 3, which deflate reserves.
  EXPECT_EQ(Inflate(Bytes(9, 0xFF), output).status(), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(Inflate({}, output).status(), EFI_VOLUME_CORRUPTED);
}

TEST(Crc32, MatchesTheCheckValueAndCarriesOverSlices) {
  // This is the published check value of CRC-32. The long sample is compared with zlib's own sum
  // instead.
  EXPECT_EQ(Crc32(ElementBytes(std::string_view("123456789"))), 0xCBF43926U);
  const Bytes sample = LongSample();
  EXPECT_EQ(Crc32(sample), crc32_z(0, sample.data(), sample.size()));
}

TEST(Lzma, UnpacksAcrossSlicesAndRefusesWhatIsWrong) {
  const Bytes sample = LongSample();
  Bytes packed = LzmaPacked(sample);
  std::fill_n(&packed[kDictionarySizeOffset], 4, 0xFF);  // Must not cost 4 GiB.
  Bytes output(sample.size());
  EXPECT_EQ(LzmaUnpackedSize(packed).value_or(0), sample.size());
  EXPECT_EQ(DecodeLzma(packed, output), EFI_SUCCESS);
  EXPECT_EQ(output, sample);

  EXPECT_EQ(DecodeLzma(packed, std::span(output).subspan(1)), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(DecodeLzma(ByteSpan(packed).first(9000), output), EFI_VOLUME_CORRUPTED);
  // A header with nothing after it counts as a wrong argument, not as damaged data.
  EXPECT_EQ(DecodeLzma(ByteSpan(packed).first(kLzmaHeaderSize), output), EFI_INVALID_PARAMETER);
  // The properties byte must be below 9 * 5 * 5 = 225. This changes `packed` for good and so comes
  // last.
  packed[0] = 0xFF;
  EXPECT_EQ(DecodeLzma(packed, output), EFI_VOLUME_CORRUPTED);
}

// `row` holds the raw bytes of one row as the format packs them, while `first` and `second` are
// the premultiplied pixels expected from it. A side of 9 is one more than the 8-pixel tile of
// Adam7 interlacing.
struct PngFormat {
  int colour_type;
  int depth;
  Bytes row;  // Begins with two pixels; zeros follow.
  Pixel first;
  Pixel second;
  int interlace = PNG_INTERLACE_NONE;
  uint32_t side = 9;
};

// A file written by libpng: `describe` gives the header (and a palette) and returns the rows.
Bytes WrittenPng(const std::function<std::vector<png_bytep>(png_structp, png_infop)>& describe) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands each piece to the first callback, which appends it to `file` through the stored
  // pointer. Nothing is held back, so flushing has nothing to do.
  png_set_write_fn(
      png, &file,
      [](png_structp self, png_bytep data, size_t size) {
        auto& bytes = *static_cast<Bytes*>(png_get_io_ptr(self));
        bytes.insert(bytes.end(), data, data + size);
      },
      [](png_structp) {});
  // These are pointers and not copies: what they point to must live until png_write_png returns.
  std::vector<png_bytep> rows = describe(png, info);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// The format is taken by value because its row is lengthened here, while the table entries are
// const.
Bytes PngFile(PngFormat format) {
  return WrittenPng([&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, format.side, format.side, format.depth, format.colour_type,
                 format.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (format.colour_type == PNG_COLOR_TYPE_PALETTE) {
      const png_color palette[] = {{0xFF, 0, 0}, {0, 0, 0xFF}};
      // Only the first palette entry gets an alpha; entries without one are opaque.
      const png_byte alphas[] = {0x80};
      png_set_PLTE(png, info, palette, 2);
      png_set_tRNS(png, info, alphas, 1, nullptr);
    }
    // Eight bytes a pixel is the most a PNG needs, four channels of 16 bits, so the buffer is long
    // enough for every format. All rows share it.
    format.row.resize(size_t{format.side} * 8);
    return std::vector<png_bytep>(format.side, format.row.data());
  });
}

// In the 16-bit entry the 9s are low bytes, which are dropped. The RGBA pixel FF 00 00 80
// premultiplies to 0x80800000, and one with alpha 0 becomes 0 whatever its colour. The palette row
// 0b00010000 holds the two-bit indices 0 and 1.
const PngFormat kFormats[] = {
    {PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, 0xFF010203, 0xFF040506},
    {PNG_COLOR_TYPE_RGB, 16, {1, 9, 2, 9, 3, 9}, 0xFF010203, 0xFF000000, PNG_INTERLACE_ADAM7},
    {PNG_COLOR_TYPE_RGBA, 8, {0xFF, 0, 0, 0x80, 9, 9, 9, 0}, 0x80800000, 0},
    {PNG_COLOR_TYPE_GRAY, 1, {0b10000000}, 0xFFFFFFFF, 0xFF000000},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0xFF, 0x40, 7, 0xFF}, 0x40404040, 0xFF070707},
    {PNG_COLOR_TYPE_PALETTE, 2, {0b00010000}, 0x80800000, 0xFF0000FF, PNG_INTERLACE_ADAM7},
};

TEST(Png, DecodesEveryColourTypeToPremultipliedPixels) {
  for (const PngFormat& format : kFormats) {
    SCOPED_TRACE(testing::Message() << format.colour_type << '/' << format.depth);
    const auto bitmap = DecodePng(PngFile(format));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Bounds(), (Rect{0, 0, 9, 9}));
    // With Adam7, pixel (0, 8) arrives in the first pass and (1, 3) in the last, so the two checks
    // span the interlacing.
    EXPECT_EQ(bitmap->At(0, 8), format.first);
    EXPECT_EQ(bitmap->At(1, 3), format.second);
    // In this table the first pixel is translucent exactly for the formats that carry alpha, so it
    // stands for the whole picture.
    EXPECT_EQ(bitmap->IsOpaque(), AlphaOf(format.first) == kOpaque);
  }
}

// Eight-bit red, green, blue and alpha, a row after another.
Bytes RgbaPng(uint32_t width, uint32_t height, const Bytes& rgba) {
  return WrittenPng([&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < height; ++y) {
      // libpng asks for mutable rows but only reads them when writing.
      rows.push_back(const_cast<png_bytep>(&rgba[size_t{y} * width * 4]));
    }
    return rows;
  });
}

TEST(Png, RunsOfOpaquePixelsComeOutAsEachPixelAlone) {
  constexpr uint32_t kWidth = 13;  // Runs of four, and some left over at the end.
  constexpr uint32_t kHeight = 11;
  // The shares range from alpha left to chance up to every pixel opaque, so that runs of four are
  // rarely, often, or always wholly opaque. Width 13 leaves one pixel after three runs.
  for (const int opaque_share : {0, 60, 95, 100}) {
    SCOPED_TRACE(opaque_share);
    Bytes rgba(size_t{kWidth} * kHeight * 4);
    uint32_t noise = 7 + opaque_share;
    for (size_t i = 0; i < rgba.size(); ++i) {
      noise = noise * 1664525 + 1013904223;
      rgba[i] = static_cast<uint8_t>(noise >> 24);
      if (i % 4 == 3 && static_cast<int>(noise % 100) < opaque_share) rgba[i] = kOpaque;
    }
    const auto bitmap = DecodePng(RgbaPng(kWidth, kHeight, rgba));
    ASSERT_TRUE(bitmap);
    bool opaque = true;
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        const uint8_t* source = &rgba[(size_t{y} * kWidth + x) * 4];
        const Pixel expected = Premultiplied(Argb(source[3], source[0], source[1], source[2]));
        ASSERT_EQ(bitmap->At(static_cast<int>(x), static_cast<int>(y)), expected) << x << ',' << y;
        opaque &= source[3] == kOpaque;
      }
    }
    EXPECT_EQ(bitmap->IsOpaque(), opaque);
  }
}

TEST(Png, SurvivesDamageAnywhereAndRefusesHugePictures) {
  constexpr size_t kTrailer = 12 + 4;  // The end chunk, and the check sum before it.
  const Bytes file = PngFile(kFormats[5]);
  for (const Checksums checksums : {Checksums::kVerify, Checksums::kCoveredBySignature}) {
    // A cut at any of these places loses part of the picture data or something before it, so it
    // must be refused even when sums are not checked. Copy gives the decoder a buffer of exactly
    // that length.
    for (size_t i = 0; i < file.size() - kTrailer; ++i) {
      EXPECT_FALSE(DecodePng(Copy(ByteSpan(file).first(i)), checksums)) << i;
      Bytes damaged = file;
      damaged[i] ^= 0x55;
      const auto bitmap = DecodePng(damaged, checksums);
      // With sums verified, a changed byte must lead to refusal or to the right pixel. Without
      // them wrong pixels are allowed, and the decoder merely has to return.
      if (checksums == Checksums::kVerify) {
        EXPECT_TRUE(!bitmap || bitmap->At(1, 3) == kFormats[5].second) << i;
      }
    }
  }
  EXPECT_EQ(DecodePng(Bytes(20, 'B')).status(), EFI_UNSUPPORTED);
  // At one bit a pixel the rows take 750 bytes each, but the decoded picture would need 6000 *
  // 6000 * 4 bytes, 144 MB.
  EXPECT_EQ(
      DecodePng(PngFile({PNG_COLOR_TYPE_GRAY, 1, {}, 0, 0, PNG_INTERLACE_NONE, 6000})).status(),
      EFI_OUT_OF_RESOURCES);
}

TEST(Png, ChecksOnlyTheSumsOfPicturesThatNoSignatureCovers) {
  const Bytes file = PngFile(kFormats[0]);
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  const size_t type = text.find("IDAT");
  ASSERT_NE(type, std::string_view::npos);
  size_t length = 0;
  // A chunk is a big-endian length of four bytes, the type, the data and the sum. `data_end` is
  // thus the index of the first byte of the chunk's sum.
  for (size_t i = type - 4; i < type; ++i) length = length << 8 | file[i];
  const size_t data_end = type + 4 + length;
  // The last bytes of the compressed stream are its own sum; the chunk's sum follows them.
  Bytes wrong_sums = file;
  wrong_sums[data_end - 1] ^= 1;
  wrong_sums[data_end] ^= 1;

  EXPECT_EQ(DecodePng(wrong_sums).status(), EFI_VOLUME_CORRUPTED);
  const auto trusted = DecodePng(wrong_sums, Checksums::kCoveredBySignature);
  ASSERT_TRUE(trusted);
  EXPECT_EQ(trusted->At(0, 8), kFormats[0].first);
  EXPECT_EQ(trusted->At(1, 3), kFormats[0].second);
}

}  // namespace
}  // namespace platform
