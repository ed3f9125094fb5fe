#include "boot/images/bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "tests/host_firmware/firmware.h"
#include "tests/support/paths.h"

namespace {

class Bmp : public testing::Test {
 protected:
  host::Firmware firmware;
};

struct Palette {
  size_t entries = 0;
  // What the header says; a full table when it says 0.
  uint32_t count = 0;
};

// Entry n of the palette is the blue of value 10 + n.
Bytes File(uint32_t width, uint32_t height, uint16_t depth, const Bytes& rows, Palette palette = {},
           uint32_t compression = 0, uint32_t info_size = 40) {
  const uint32_t fields_end = 14 + std::max<uint32_t>(info_size, 40);
  const uint32_t offset = fields_end + 4 * palette.entries;
  ByteWriter file;
  file.U8('B').U8('M').Zeros(8).U32(offset).U32(info_size).U32(width).U32(height).U16(1);
  file.U16(depth).U32(compression).Zeros(12).U32(palette.count).U32(0).Zeros(fields_end - 54);
  for (size_t i = 0; i < palette.entries; ++i) file.U32(10 + i);
  return file.Append(rows).Take();
}

Bytes File(uint32_t width, uint32_t height, uint16_t depth, const Bytes& rows, size_t colours) {
  return File(width, height, depth, rows, {colours, static_cast<uint32_t>(colours)});
}

TEST_F(Bmp, DecodesEveryDepthBottomRowFirst) {
  const struct {
    Bytes file;
    Bytes blues;
  } kCases[] = {
      {File(10, 1, 1, {0b10100000, 0b01111111, 0, 0}, 2), {11, 10, 11, 10, 10, 10, 10, 10, 10, 11}},
      {File(3, 2, 4, {0x12, 0x3F, 0, 0, 0x45, 0x6F, 0, 0}, 7), {14, 15, 16, 11, 12, 13}},
      {File(2, 1, 8, {200, 0, 9, 9}, 201), {210, 10}},
      {File(1, 2, 24, {1, 2, 3, 9, 4, 5, 6, 9}), {4, 1}},
      {File(2, 1, 32, {1, 2, 3, 9, 4, 5, 6, 9}), {1, 4}},
      // A count of 0 is a full table, which follows an info header of any size.
      {File(2, 1, 1, {0b01000000, 0, 0, 0}, {2, 0}, 0, 124), {10, 11}},
      {File(2, 1, 4, {0x0F, 0, 0, 0}, {16, 0}, 0, 108), {10, 25}},
      // A count beyond what the depth can name still draws with the entries it can.
      {File(2, 1, 1, {0b01000000, 0, 0, 0}, {3, 3}), {10, 11}},
  };
  for (const auto& [file, blues] : kCases) {
    const auto picture = boot::ConvertBmpToBlt(file);
    ASSERT_TRUE(picture) << &file - &kCases[0].file;
    Bytes actual;
    for (const auto& pixel : picture->pixels()) actual.push_back(pixel.Blue);
    EXPECT_EQ(actual, blues);
  }
  EXPECT_EQ(boot::ConvertBmpToBlt(kCases[4].file)->pixels()[1],
            (boot::BltPicture::Pixel{4, 5, 6, 0}));
}

TEST_F(Bmp, RefusesWhatItCannotShowWhole) {
  const Bytes row(4);
  const Bytes kFiles[] = {
      Bytes{'B', 'M'},
      File(1, 1, 8, row, {1, 1}, /*compression=*/1),
      File(1, 1, 16, row),
      File(1, 2, 24, row),
      File(1, -1, 24, row),
      File(0, 1, 24, row),
      File(0x80000000, 2, 32, row),
      File(1, 1, 8, {2, 0, 0, 0}, 2),
      // A full table that the file does not hold.
      File(1, 1, 8, row, {2, 0}),
      // The old core header, whose fields lie elsewhere.
      File(1, 1, 24, row, {}, 0, 12),
  };
  for (const Bytes& file : kFiles) {
    EXPECT_EQ(boot::ConvertBmpToBlt(file).status(), EFI_UNSUPPORTED) << &file - kFiles;
  }
  firmware.calls().Fail(host::Call::AllocatePool, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(boot::ConvertBmpToBlt(File(1, 1, 24, row)).status(), EFI_OUT_OF_RESOURCES);
}

// Runs the image tool on a file of its own and returns what it wrote.
Bytes Convert(ByteSpan input, const std::string& input_format, const std::string& options,
              const std::string& output_format) {
  const std::string base = testing::TempDir() + "bmp_test." + std::to_string(getpid());
  std::ofstream(base + ".in", std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()),
             static_cast<std::streamsize>(input.size()));
  const std::string command = "/usr/bin/convert " + input_format + ":" + base + ".in " + options +
                              " " + output_format + ":" + base + ".out";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Bytes result = tests::ReadWholeFile(base + ".out");
  std::remove((base + ".in").c_str());
  std::remove((base + ".out").c_str());
  return result;
}

// An odd width, so that every depth pads its rows; smooth hues, so that every colour is used.
constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 23;

Bytes Picture() {
  const std::string header = "P6 37 23 255\n";
  Bytes picture(header.begin(), header.end());
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      picture.insert(picture.end(), {static_cast<uint8_t>(x * 255 / kWidth),
                                     static_cast<uint8_t>(y * 255 / kHeight),
                                     static_cast<uint8_t>((x + y) % 3 * 120)});
    }
  }
  return picture;
}

TEST_F(Bmp, DrawsPalettePicturesAsTheImageToolWritesThem) {
  const struct {
    const char* format;
    const char* header_options;
    uint32_t info_size;
  } kHeaders[] = {{"BMP3", "", 40}, {"BMP", "-intent undefined", 108}, {"BMP", "", 124}};
  const struct {
    const char* colours;
    uint16_t depth;
  } kDepths[] = {{"-colors 2", 1}, {"-colors 12", 4}, {"-colors 200 -compress none", 8}};
  const Bytes picture = Picture();
  for (const auto& header : kHeaders) {
    for (const auto& depth : kDepths) {
      const std::string options = std::string(depth.colours) + " " + header.header_options;
      SCOPED_TRACE(std::string(header.format) + " " + options);
      const Bytes file = Convert(picture, "ppm", options + " -type Palette", header.format);
      ASSERT_EQ(ReadAt<uint32_t>(file, 14).value_or(0), header.info_size);
      ASSERT_EQ(ReadAt<uint16_t>(file, 28).value_or(0), depth.depth);

      const auto decoded = boot::ConvertBmpToBlt(file);
      ASSERT_TRUE(decoded);
      ASSERT_EQ(decoded->width(), kWidth);
      ASSERT_EQ(decoded->height(), kHeight);
      Bytes rgb;
      for (const auto& pixel : decoded->pixels())
        rgb.insert(rgb.end(), {pixel.Red, pixel.Green, pixel.Blue});
      EXPECT_EQ(rgb, Convert(file, "bmp", "-depth 8", "rgb"));
    }
  }
  // The tool's own choice for eight bits: run-length coding, which is not drawn.
  EXPECT_EQ(
      boot::ConvertBmpToBlt(Convert(picture, "ppm", "-colors 200 -type Palette", "BMP3")).status(),
      EFI_UNSUPPORTED);
}

}  // namespace
