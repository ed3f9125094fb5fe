#include "boot/images/jpeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/host_firmware/firmware.h"
#include "tests/support/paths.h"

namespace {

// Neither is a multiple of a coding unit.
constexpr size_t kWidth = 100;
constexpr size_t kHeight = 75;

Bytes Filter(const std::string& command, ByteSpan input) {
  const std::string output = testing::TempDir() + "jpeg_test." + std::to_string(getpid());
  FILE* pipe = popen((command + " -outfile " + output).c_str(), "w");
  fwrite(input.data(), 1, input.size(), pipe);
  EXPECT_EQ(pclose(pipe), 0) << command;
  Bytes result = tests::ReadWholeFile(output);
  std::remove(output.c_str());
  return result;
}

// Gradients, hard edges and noise, so that every frequency and long Huffman codes occur.
Bytes Encode(const std::string& options) {
  const std::string header = "P6 100 75 255\n";
  Bytes picture(header.begin(), header.end());
  std::minstd_rand noise;
  for (size_t y = 0; y < kHeight; ++y) {
    for (size_t x = 0; x < kWidth; ++x) {
      picture.push_back(y > 60 ? noise() % 256 : x * 255 / kWidth);
      picture.push_back((x / 7 + y / 5) % 2 != 0 ? 230 : 20);
      picture.push_back(y * 255 / kHeight);
    }
  }
  return Filter("cjpeg " + options, picture);
}

Bytes Reference(ByteSpan file) {
  const Bytes picture = Filter("djpeg -nosmooth -dct float -pnm", file);
  return Copy(ByteSpan(picture).last(kWidth * kHeight * 3));
}

Bytes AsRgb(const boot::BltPicture& picture) {
  Bytes rgb;
  for (const auto& pixel : picture.pixels())
    rgb.insert(rgb.end(), {pixel.Red, pixel.Green, pixel.Blue});
  return rgb;
}

class Jpeg : public testing::Test {
 protected:
  host::Firmware firmware;
};

TEST_F(Jpeg, MatchesTheReferenceDecoder) {
  for (const std::string sampling : {"-sample 1x1", "-sample 2x2"}) {
    for (const std::string options : {"", " -quality 100", " -quality 30 -optimize", " -restart 1",
                                      " -restart 1B", " -restart 3B -quality 95"}) {
      SCOPED_TRACE(sampling + options);
      const Bytes file = Encode(sampling + options);
      const auto picture = boot::DecodeJpegToBlt(file);
      ASSERT_TRUE(picture);
      ASSERT_EQ(picture->width(), kWidth);
      ASSERT_EQ(picture->height(), kHeight);

      const Bytes actual = AsRgb(*picture);
      const Bytes expected = Reference(file);
      int worst = 0;
      double sum = 0;
      for (size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::abs(actual[i] - expected[i]));
        sum += std::abs(actual[i] - expected[i]);
      }
      // The transform keeps no fraction bits, which shows in single pixels at hard edges.
      EXPECT_LE(worst, 32);
      EXPECT_LE(sum / expected.size(), 2.5);
    }
  }
}

TEST_F(Jpeg, SetupPicturesComeAsRgbRowsOfTheCallersSize) {
  const Bytes file = Encode("-sample 2x2");
  const Bytes whole = AsRgb(*boot::DecodeJpegToBlt(file));
  EXPECT_EQ(boot::ParseJfifMarkers(file)->height, kHeight);
  for (const size_t width : {size_t{112}, size_t{9}}) {
    Bytes rows(width * 3 * 20);
    ASSERT_EQ(boot::DecodeJpegToRgb(file, rows, width, 20), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(ByteSpan(rows).subspan(19 * width * 3, 27),
                          ByteSpan(whole).subspan(19 * kWidth * 3, 27)));
    EXPECT_EQ(boot::DecodeJpegToRgb(file, rows, width, 21), EFI_BUFFER_TOO_SMALL);
  }
}

TEST_F(Jpeg, RefusesOtherKindsOfFile) {
  for (const char* options : {"-progressive", "-sample 2x1", "-grayscale", "-arithmetic"}) {
    const Bytes file = Encode(options);
    EXPECT_EQ(boot::DecodeJpegToBlt(file).status(), EFI_UNSUPPORTED) << options;
    EXPECT_FALSE(boot::ParseJfifMarkers(file)) << options;
  }
  Bytes exif = Encode("");
  exif[3] = 0xE1;
  for (const Bytes& logo_only : {exif, Encode("-restart 1")}) {
    EXPECT_TRUE(boot::DecodeJpegToBlt(logo_only));
    EXPECT_FALSE(boot::ParseJfifMarkers(logo_only));
  }
}

TEST_F(Jpeg, AFileThatEndsEarlyGivesItsTopRows) {
  const Bytes file = Encode("");
  const auto part = boot::DecodeJpegToBlt(Copy(ByteSpan(file).first(file.size() / 2)));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->row(3)[50], boot::DecodeJpegToBlt(file)->row(3)[50]);
  EXPECT_EQ(part->row(kHeight - 1)[50], boot::BltPicture::Pixel{});
}

// The sanitizers are the judges here.
TEST_F(Jpeg, DamagedFilesStayInsideTheirBuffers) {
  const Bytes original = Encode("-optimize -quality 50");
  std::minstd_rand random;
  Bytes rows(32 * 32 * 3);
  size_t refused = 0;
  for (int round = 0; round < 600; ++round) {
    Bytes file = Copy(ByteSpan(original).first(round % 4 == 0 ? 1 + random() % original.size()
                                                              : original.size()));
    for (int i = 0; i < 3; ++i) file[random() % file.size()] = random();
    refused += IsError(boot::DecodeJpegToRgb(file, rows, 32, 32)) ? 1 : 0;
  }
  EXPECT_GT(refused, 100);
}

}  // namespace
