#include "boot/images/bmp.h"

#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "tests/host_firmware/firmware.h"

namespace {

class Bmp : public testing::Test {
 protected:
  host::Firmware firmware;
};

// Entry n of the palette is the blue of value 10 + n.
Bytes File(uint32_t width, uint32_t height, uint16_t depth, const Bytes& rows, size_t colours = 0,
           uint32_t compression = 0) {
  ByteWriter file;
  file.U8('B').U8('M').Zeros(8).U32(54 + 4 * colours).U32(40).U32(width).U32(height).U16(1);
  file.U16(depth).U32(compression).Zeros(20);
  for (size_t i = 0; i < colours; ++i) file.U32(10 + i);
  return file.Append(rows).Take();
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
  };
  for (const auto& [file, blues] : kCases) {
    const auto picture = boot::ConvertBmpToBlt(file);
    ASSERT_TRUE(picture);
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
      File(1, 1, 8, row, 1, /*compression=*/1),
      File(1, 1, 16, row),
      File(1, 2, 24, row),
      File(1, -1, 24, row),
      File(0, 1, 24, row),
      File(0x80000000, 2, 32, row),
      File(1, 1, 8, {2, 0, 0, 0}, 2),
  };
  for (const Bytes& file : kFiles) {
    EXPECT_EQ(boot::ConvertBmpToBlt(file).status(), EFI_UNSUPPORTED) << &file - kFiles;
  }
  firmware.calls().Fail(host::Call::AllocatePool, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(boot::ConvertBmpToBlt(File(1, 1, 24, row)).status(), EFI_OUT_OF_RESOURCES);
}

}  // namespace
