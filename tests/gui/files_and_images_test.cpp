/*
 * Checks how files are found, read and sought on simulated firmware, and how pictures are decoded
 * and cached. Each test first installs volumes, sections or protocols in a host::Firmware, its own
 * or the one of ToolkitTest, and then asks the gui functions for content. The file tests mostly
 * turn a handle into text with Contents, so that failures and real data compare alike. Most image
 * tests recognise a failed lookup by the cache's fallback picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/state.h"
#include "gui/files/built_in_font.h"
#include "gui/files/device_file.h"
#include "gui/images/image_cache.h"
#include "gui/images/image_decoder.h"
#include "gui/scene/root_view.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "tests/gui/toolkit_fixture.h"
#include "tests/support/paths.h"
#include "uefi/disk_io.h"
#include "uefi/firmware_volume_block2.h"
#include "uefi/load_file.h"
#include "uefi/loaded_image.h"

namespace tests {
namespace {

using gui::FileHandle;
using gui::SeekOrigin;
using platform::Colour;

constexpr Guid kFile{"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"};
// Each digit equals its own offset, so an expected string such as "234" shows directly which bytes
// were read.
constexpr std::string_view kDigits = "0123456789";

ByteSpan Ascii(std::string_view text) { return ElementBytes(text); }

// Reads from the current position, not from the start. The two fixed texts tell a handle that
// never opened from a read that failed.
std::string Contents(const FileHandle& file) {
  if (!file) return "not opened";
  const auto data = file->ReadToEnd(1000);
  return data ? std::string(data->begin(), data->end()) : "not read";
}

std::string DeviceContents(std::string_view name) {
  return Contents(gui::DeviceFileOpen(name, EFI_FILE_MODE_READ));
}

host::FileSystem& AddFileSystem(host::Firmware& firmware) {
  const char16_t name[] = {static_cast<char16_t>(u'A' + firmware.file_systems().size()), 0};
  return firmware.AddFileSystem(platform::BuildFileDevicePath(nullptr, name));
}

TEST(Files, APathIsSoughtOnTheOwnVolumeThenAsAVolumeNameThenEverywhere) {
  host::Firmware firmware;
  host::FileSystem* volumes[3];
  for (auto*& volume : volumes) volume = &AddFileSystem(firmware);
  // Volume 2 becomes the own volume because the running image names its handle. Being last in the
  // list, it cannot win below through its index.
  EFI_LOADED_IMAGE_PROTOCOL image{.DeviceHandle = volumes[2]->handle()};
  engine::State().image_handle = firmware.handles().Install(&image);
  const auto found = [](std::string_view path) { return Contents(gui::FileOpenForRead(path)); };

  EXPECT_EQ(found("file://dir\\a"), "not opened");
  // The files appear in rising order of precedence, each hiding the one before: volume 1 is found
  // by the search of all volumes, volume 0 comes earlier in that search, and volume 2 is the own
  // one.
  volumes[1]->Write(u"dir\\a", Ascii("one"));
  EXPECT_EQ(found("FILE://dir\\a"), "one");
  volumes[0]->Write(u"dir\\a", Ascii("zero"));
  EXPECT_EQ(found("file://dir\\a"), "zero");
  volumes[2]->Write(u"dir\\a", Ascii("own"));
  EXPECT_EQ(found("file://dir\\a"), "own");
  EXPECT_EQ(found("file://fs1:\\dir\\a"), "one");
  EXPECT_EQ(found("fs1:\\dir\\a"), "not opened");
  EXPECT_EQ(found("file://a:1000:4"), "not opened");

  volumes[1]->label = u"MY STICK";
  EXPECT_EQ(DeviceContents("MY_ST:\\dir\\a"), "one");
  EXPECT_EQ(DeviceContents("fs3:\\dir\\a"), "not opened");
  for (auto* volume : volumes) EXPECT_EQ(volume->open_count(), 0U);
}

TEST(Files, ReadsAndSeeksStayInsideTheFile) {
  host::Firmware firmware;
  host::FileSystem& volume = AddFileSystem(firmware);
  volume.Write(u"a", Ascii(kDigits));
  const FileHandle file = gui::FileOpenForRead("file://a");
  uint8_t buffer[10];
  EXPECT_EQ(file->FileSeek(5, SeekOrigin::Start), EFI_SUCCESS);
  // Only 5 bytes are left for a buffer of 10. The failed read leaves the position at 5, on which
  // the next seeks depend: 5 + 6 = 11 is past the end and 5 - 6 = -1 before the start.
  EXPECT_EQ(file->FileRead(buffer).status(), EFI_END_OF_FILE);
  EXPECT_EQ(file->FileSeek(6, SeekOrigin::Current), EFI_NOT_FOUND);
  EXPECT_EQ(file->FileSeek(-6, SeekOrigin::Current), EFI_NOT_FOUND);
  EXPECT_EQ(file->FileSeek(1, SeekOrigin::End), EFI_UNSUPPORTED);
  EXPECT_EQ(Contents(file), "56789");

  // The device delivers less than the file's size promised.
  file->FileSeek(0, SeekOrigin::Start);
  volume.Write(u"a", Ascii("abc"));
  // FileRead reports a short delivery as success with the smaller count, whereas ReadToEnd, called
  // by Contents, treats it as a failure.
  EXPECT_EQ(*file->FileRead(buffer), 3U);
  EXPECT_EQ(Contents(file), "not read");

  EXPECT_EQ(gui::FileOpenForRead("droidsans.ttf"), nullptr);
  const FileHandle font = gui::FileOpenForRead("DroidSans.ttf");
  EXPECT_EQ(*font->FileRead(buffer), 10U);
  EXPECT_EQ(std::memcmp(buffer, "\0\1\0\0", 4), 0);
  // The read left the position at 10, so the target is 10 + size - 5, which is 5 bytes past the
  // end.
  EXPECT_EQ(font->FileSeek(font->GetSize() - 5, SeekOrigin::Current), EFI_INVALID_PARAMETER);
  EXPECT_EQ(font->FileSeek(3, SeekOrigin::End), EFI_SUCCESS);
  EXPECT_EQ(font->GetPosition(), gui::BuiltInFontData().size());
}

TEST(Files, FirmwareFilesAreNamedByGuidOrNameAndSection) {
  host::Firmware firmware;
  host::FirmwareVolume& volume = firmware.AddVolume();
  volume.AddSection(kFile, EFI_SECTION_RAW, Ascii("raw"));
  volume.AddSection(kFile, EFI_SECTION_USER_INTERFACE, BytesOf(u"Logo"));
  // The section number is hexadecimal with or without 0x: 19 means 0x19, which is EFI_SECTION_RAW.
  EXPECT_EQ(DeviceContents("fv0:0a1b2c3d4e5f60718293a4b5c6d7e8f9:19"), "raw");
  EXPECT_EQ(DeviceContents("FV0:\\0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9:0x19"), "raw");
  EXPECT_EQ(DeviceContents("fv0:/Logo:19"), "raw");
  // Without a section number the sections come with their headers, so the 4 header bytes of the
  // first one precede its data.
  EXPECT_EQ(DeviceContents("fv0:Logo").substr(4, 3), "raw");
  EXPECT_EQ(DeviceContents("fv0:logo:19"), "not opened");
  EXPECT_EQ(DeviceContents("fv0:Logo:10"), "not opened");

  struct Storage {
    static EFI_STATUS EFIAPI Address(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL*,
                                     uint64_t* address) {
      *address = reinterpret_cast<uintptr_t>(kDigits.data());
      return EFI_SUCCESS;
    }
    // Describes runs of equal blocks: block 0 starts 2 blocks of 1 byte, and block 2 starts 2
    // blocks of 2 bytes. The refusal at block 4 ends the walk, so the volume has 2 * 1 + 2 * 2 = 6
    // bytes.
    static EFI_STATUS EFIAPI Blocks(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL*, EFI_LBA lba,
                                    size_t* size, size_t* count) {
      *size = lba == 0 ? 1 : 2;
      *count = 2;
      return lba < 4 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    }
  };
  EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL storage{.GetPhysicalAddress = Storage::Address,
                                              .GetBlockSize = Storage::Blocks};
  firmware.handles().Install(&storage, volume.handle());
  EXPECT_EQ(DeviceContents("fv0:"), "012345");
}

TEST(Files, MemoryBlockAndLoadFileDevicesDeliverTheirRanges) {
  struct Device {
    static EFI_STATUS EFIAPI ReadDisk(EFI_DISK_IO_PROTOCOL*, uint32_t, uint64_t offset, size_t size,
                                      void* buffer) {
      // copy shortens a read at the end of the digits but throws for an offset above 10, so a
      // start past the end has to be refused before it gets here.
      kDigits.copy(static_cast<char*>(buffer), size, offset);
      return EFI_SUCCESS;
    }
    static EFI_STATUS EFIAPI LoadFile(EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*,
                                      bool, size_t* size, void* buffer) {
      // The exchange stores the needed size, 10, and compares the size that the caller offered. A
      // call with too little room thus learns how much to allocate.
      if (std::exchange(*size, kDigits.size()) < kDigits.size()) return EFI_BUFFER_TOO_SMALL;
      return ReadDisk(nullptr, 0, 0, *size, buffer);
    }
  };
  host::Firmware firmware;
  // LastBlock is an index, so blocks 0 to 4 of 2 bytes make a device of 10 bytes, as long as
  // kDigits.
  EFI_BLOCK_IO_MEDIA media{.BlockSize = 2, .LastBlock = 4};
  EFI_BLOCK_IO_PROTOCOL blocks{.Media = &media};
  EFI_DISK_IO_PROTOCOL disk{.ReadDisk = Device::ReadDisk};
  EFI_LOAD_FILE_PROTOCOL loader{Device::LoadFile};
  // The inner Install yields the handle that the disk protocol then joins, so both describe one
  // device.
  firmware.handles().Install(&disk, firmware.handles().Install(&blocks));
  firmware.handles().Install(&loader);

  const auto address = reinterpret_cast<uintptr_t>(kDigits.data());
  EXPECT_EQ(DeviceContents(platform::ToAscii(platform::WideSPrint(u"a:%lx:4", address))), "0123");
  EXPECT_EQ(DeviceContents("b0:2:3"), "234");
  EXPECT_EQ(DeviceContents("b0:7"), "789");
  EXPECT_EQ(DeviceContents("b0:7:FF"), "789");
  // B is hexadecimal for 11 and lies past the 10 bytes, and there is no second block device. The
  // others are malformed or have an unknown prefix.
  for (const char* name : {"b0:B", "b1:0", "b:", "x0:0", "b0", ""}) {
    EXPECT_EQ(DeviceContents(name), "not opened") << name;
  }

  const FileHandle loaded = gui::DeviceFileOpen("l0:", EFI_FILE_MODE_READ);
  uint8_t two[2];
  EXPECT_EQ(*loaded->FileRead(two), 2U);
  EXPECT_EQ(loaded->FileSeek(0, SeekOrigin::Start), EFI_UNSUPPORTED);
  EXPECT_EQ(Contents(loaded), "23456789");
}

class Images : public ToolkitTest {
 protected:
  static constexpr Colour kRed = 0xFFFF0000;
  static constexpr Colour kBlue = 0xFF0000FF;

  gui::ImageCache& cache_ = gui::GetImageCache();
};

TEST_F(Images, AreDecodedOnceAndFailuresAreTriedAgain) {
  host::FileSystem& volume = AddFileSystem(firmware_);
  // A miss yields the fallback but is not remembered, so the same path works as soon as the file
  // exists.
  EXPECT_EQ(cache_.ImageCacheGetByPath("file://a.bmp"), cache_.GetFallback());
  volume.Write(u"a.bmp", SolidBmp(3, 2, kRed));
  const gui::Image by_path = cache_.ImageCacheGetByPath("file://a.bmp");
  EXPECT_EQ(by_path->At(2, 1), kRed);
  EXPECT_EQ(cache_.ImageCacheGetByPath("file://a.bmp"), by_path);

  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 0), cache_.GetFallback());
  firmware_.AddVolume().AddSection(kFile, EFI_SECTION_RAW, SolidBmp(1, 1, kBlue));
  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 0)->At(0, 0), kBlue);

  // Id 0 stood for the firmware file named by the GUID. Id 9001 comes from the image package, and
  // the last check gets the same object under another GUID.
  AddImage(9001, SolidBmp(1, 1, kRed));
  const gui::Image by_id = cache_.ImageCacheGetById(kGuiImagePackage, 9001);
  EXPECT_EQ(by_id->At(0, 0), kRed);
  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 9001), by_id);
}

TEST_F(Images, OnlyPicturesFromOutsideTheFirmwareHaveTheirSumsChecked) {
  Bytes png = ReadWholeFile(SourcePath("tests/gui/pictures/orange.png"));
  // A PNG's end chunk has no data: 4 bytes each for length, type and sum make 12. The byte before
  // it ends the preceding chunk's sum.
  constexpr size_t kEndChunk = 12;
  png[png.size() - kEndChunk - 1] ^= 1;  // The sum of the last pixel chunk.
  AddFileSystem(firmware_).Write(u"orange.png", png);
  EXPECT_EQ(cache_.ImageCacheGetByPath("file://orange.png"), cache_.GetFallback());

  firmware_.AddVolume().AddSection(kFile, EFI_SECTION_RAW, png);
  AddImage(9002, png);
  for (const gui::Image& image :
       {cache_.ImageCacheGetById(kFile, 0), cache_.ImageCacheGetById(kGuiImagePackage, 9002)}) {
    ASSERT_NE(image, cache_.GetFallback());
    EXPECT_EQ(image->At(16, 8), platform::Premultiplied(0x80F08014));
  }
}

TEST_F(Images, SequenceFramesAreAskedForByTheirIndex) {
  struct Store {
    // The picture's size repeats the arguments, width index + 1 and height kind, so the bounds of
    // the result show what the cache asked for.
    static EFI_STATUS EFIAPI Frame(const Guid*, uint16_t, uint16_t kind, uint16_t index,
                                   const void** data, size_t* size) {
      // Static, because the caller gets a pointer into it that has to stay valid after the return.
      static Bytes file;
      file = SolidBmp(index + 1, kind, kRed);
      *data = file.data();
      *size = file.size();
      return EFI_SUCCESS;
    }
    static EFI_STATUS EFIAPI SizeWithoutData(const Guid*, uint16_t, const void**, size_t* size) {
      *size = 100;
      return EFI_SUCCESS;
    }
  };
  Locate<IMAGE_RESOURCE_PROTOCOL>()->GetIndexedImage = Store::Frame;
  Locate<IMAGE_RESOURCE_PROTOCOL>()->GetImage = Store::SizeWithoutData;
  // The ids form two runs of 30 frames, each counted from 0: 2414 - 2385 = 29, and 2415 starts at
  // 0 again.
  for (const auto& [id, index] : {std::pair{2385, 0}, {2414, 29}, {2415, 0}, {2444, 29}}) {
    EXPECT_EQ(cache_.ImageCacheGetById(kFile, id)->Bounds(), platform::Rect(0, 0, index + 1, 28));
  }
  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 2384), cache_.GetFallback());
  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 2445), cache_.GetFallback());
}

TEST_F(Images, ReplacedRawPixelsStayWithTheLayersThatShowThem) {
  gui::CLayer& first = AddBox(Root(), 0, 0, 1, 1);
  gui::CLayer& second = AddBox(Root(), 1, 0, 1, 1);
  first.SetImagePixels(BytesOf(kRed), kFile);
  // The same GUID replaces the cached entry, while the first layer goes on holding the red bitmap
  // it was given.
  second.SetImagePixels(BytesOf(kBlue), kFile);
  first.SetImageVisible(true);
  EXPECT_EQ(ColourAt(0, 0), kRed);
  EXPECT_EQ(cache_.ImageCacheGetById(kFile, 0).get(), second.GetImage());
  EXPECT_EQ(cache_.ImageCacheGetRaw({}, 1, 1, kFile), cache_.GetFallback());
}

TEST_F(Images, ADamagedPictureLeavesTheLayersFill) {
  Bytes cut_short = SolidBmp(8, 8, kRed);
  cut_short.resize(100);
  AddImage(9001, cut_short);
  AddImage(9002, {0xFF, 0xD8, 0xFF});
  AddImage(9003, {});
  gui::CLayer& layer = AddBox(Root(), 0, 0, 10, 10, kBlue);
  layer.SetImageVisible(true);
  // The point (5, 5) lies inside the 8 by 8 picture, so red drawn from a partly read bitmap would
  // show there.
  for (const uint16_t id : {9001, 9002, 9003, 9004}) {
    layer.SetImageById(kGuiImagePackage, id);
    EXPECT_EQ(ColourAt(5, 5), kBlue) << id;
  }
}

TEST_F(Images, TheCursorStaysAnArrowWithoutThePictureOfAHand) {
  AddImage(Raw(gui::CursorShape::Hand), {});
  gui::CRootView& root = gui::GetRootView();
  const platform::Bitmap* arrow = root.GetCursorLayer().GetImage();
  ASSERT_EQ(arrow->Width(), 32);
  root.SetCursorShape(gui::CursorShape::Hand);
  EXPECT_EQ(root.GetCursorLayer().GetImage(), arrow);
  AddImage(Raw(gui::CursorShape::Hand), SolidBmp(1, 1, kRed));
  // The shape is already Hand, yet setting it again has to look the picture up anew, or the cursor
  // would stay an arrow.
  root.SetCursorShape(gui::CursorShape::Hand);
  EXPECT_EQ(root.GetCursorLayer().GetImage()->At(0, 0), kRed);
}

TEST(ImageFallback, IsTheFileOfThatNameWhenAVolumeHasIt) {
  host::Firmware firmware;
  AddFileSystem(firmware).Write(u"invalid.png", SolidBmp(5, 5, platform::kWhite));
  EXPECT_EQ(gui::GetImageCache().ImageCacheGetById(kGuiImagePackage, 1)->Width(), 5);
}

TEST(ImageDecoder, TellsPngAndJpegByTheirContent) {
  host::Firmware firmware;
  // 17 by 9 pixels of orange; the PNG is half transparent.
  const auto jpeg = gui::DecodeImage(ReadWholeFile(SourcePath("tests/gui/pictures/orange.jpg")));
  ASSERT_TRUE(jpeg);
  // Both sides are one more than a multiple of 8, JPEG's block size, so the pixel (16, 8) lies in
  // a block that juts out of the picture.
  EXPECT_EQ(jpeg->Bounds(), platform::Rect(0, 0, 17, 9));
  EXPECT_NEAR(platform::RedOf(jpeg->At(16, 8)), 240, 4);
  EXPECT_NEAR(platform::BlueOf(jpeg->At(16, 8)), 20, 4);
  const auto png = gui::DecodeImage(ReadWholeFile(SourcePath("tests/gui/pictures/orange.png")));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->At(16, 8), platform::Premultiplied(0x80F08014));
}

TEST(ImageDecoder, RefusesWhatItCannotDecodeWholly) {
  host::Firmware firmware;
  const std::vector<uint8_t> jpeg = ReadWholeFile(SourcePath("tests/gui/pictures/orange.jpg"));
  std::vector<uint8_t> sampled = jpeg;  // 4:2:2, which the decoder does not take.
  constexpr std::array<uint8_t, 2> kFrameMarker{0xFF, 0xC0};
  const auto frame =
      std::search(sampled.begin(), sampled.end(), kFrameMarker.begin(), kFrameMarker.end());
  ASSERT_NE(frame, sampled.end());
  // Byte 11 holds the first component's sampling, after marker (2), length (2), precision (1),
  // height and width (4), component count (1) and component id (1). 0x21 means 2 across and 1
  // down.
  frame[11] = 0x21;
  const std::vector<std::vector<uint8_t>> files{
      sampled,
      {jpeg.begin(), jpeg.begin() + 20},  // Ends inside the markers.
      {0xFF, 0xD8, 0xFE, 0x00, 0x10},     // Not a JPEG, and not a BMP either.
      {0xFF, 0xD8},
      {},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.size());
    EXPECT_FALSE(gui::DecodeImage(file));
  }
}

}  // namespace
}  // namespace tests
