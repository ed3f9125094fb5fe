/*
 * Calls the emulated console, display, collation, file system and image services through their
 * protocols, as a UEFI program would, and checks the results there or through the emulator's own
 * accessors. GoogleTest builds the fixture anew for each test, so each starts from its own
 * Firmware and adds the volumes or modes it needs.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "tests/host_firmware/firmware.h"
#include "tests/support/paths.h"

namespace host {
namespace {

class HostDevices : public testing::Test {
 protected:
  Firmware firmware;
};

TEST_F(HostDevices, TheConsoleSpreadsWideGlyphsAndScrollsFromItsLastCell) {
  auto* out = System().ConOut;
  EXPECT_EQ(out->SetMode(out, 1), EFI_UNSUPPORTED);
  ASSERT_EQ(out->SetMode(out, 2), EFI_SUCCESS);
  out->SetCursorPosition(out, 3, 1);
  out->OutputString(out, u"設定ok");
  EXPECT_EQ(firmware.console().Find(u"定ok"), (TextConsole::Position{5, 1}));

  // This is the last cell of the 100x31 mode; writing it scrolls, so the text of row 1 is then
  // found in row 0.
  out->SetCursorPosition(out, 99, 30);
  out->OutputString(out, u"x");
  EXPECT_EQ(firmware.console().Row(0), u"   設定ok");
}

TEST_F(HostDevices, BltCopiesPartOfABufferAndRefusesToLeaveTheScreen) {
  auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixels[] = {{1}, {2}, {3}, {4, 5, 6}};
  // A row length of 8 bytes makes the four pixels two rows of two. Starting at column 1, the copy
  // takes {2} and {4, 5, 6} and puts them at rows 20 and 21.
  EXPECT_EQ(graphics->Blt(graphics, pixels, EfiBltBufferToVideo, 1, 0, 10, 20, 1, 2, 8),
            EFI_SUCCESS);
  // Source and target share row 21, so it has to be read before row 20 is copied over it;
  // otherwise row 22 would show 2 as well.
  EXPECT_EQ(graphics->Blt(graphics, nullptr, EfiBltVideoToVideo, 10, 20, 10, 21, 1, 2, 0),
            EFI_SUCCESS);
  EXPECT_EQ(firmware.display().Pixel(10, 21), 2u);
  EXPECT_EQ(firmware.display().Pixel(10, 22), 0x060504u);
  EXPECT_EQ(graphics->Blt(graphics, pixels, EfiBltVideoFill, 0, 0, 799, 0, 2, 1, 0),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(firmware.display().TakeDrawnAreas().size(), 2u);
}

TEST_F(HostDevices, ASavedPictureHasTheColorsOfTheScreen) {
  firmware.display().SetModes({{1, 1}});
  auto* graphics = firmware.display().protocol();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL color{.Blue = 3, .Green = 2, .Red = 1};
  graphics->Blt(graphics, &color, EfiBltVideoFill, 0, 0, 0, 0, 1, 1, 0);
  const std::string path = tests::BuildPath("host/saved_screen.png");
  firmware.display().SavePng(path);

  png_image image{.version = PNG_IMAGE_VERSION};
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format stays as found in the file, so the four bytes also show that the picture was saved
  // with alpha.
  Bytes rgba(4);
  png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
  EXPECT_EQ(rgba, (Bytes{1, 2, 3, 255}));
}

TEST_F(HostDevices, PatternsMatchWholeNamesInAnyCase) {
  auto* collation = Locate<EFI_UNICODE_COLLATION_PROTOCOL>();
  const auto matches = [&](const char16_t* text) {
    // One hexadecimal digit, one character of any kind, then a run that may be empty: in
    // Boot01.x.x it takes the first .x, while the O of BootOrder is no hexadecimal digit.
    return collation->MetaiMatch(collation, text, u"boot[0-9a-f]?*.x");
  };
  EXPECT_TRUE(matches(u"BootC1.X"));
  EXPECT_TRUE(matches(u"Boot01.x.x"));
  EXPECT_FALSE(matches(u"BootOrder.x"));
  EXPECT_FALSE(matches(u"Boot01.xy"));
}

TEST_F(HostDevices, FilesCanBeMadeAndListedUntilTheVolumeIsFull) {
  FileSystem& stick = firmware.AddFileSystem(UsbPath(1));
  stick.MakeDirectory(u"\\Dir");
  // The first three bytes fit; three more would make 6.
  stick.capacity = 4;
  auto* volume = Locate<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  EFI_FILE_PROTOCOL *root = nullptr, *file = nullptr, *directory = nullptr;
  ASSERT_EQ(volume->OpenVolume(volume, &root), EFI_SUCCESS);
  ASSERT_EQ(root->Open(root, &file, u"DIR\\a.txt",
                       EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE, 0),
            EFI_SUCCESS);
  size_t size = 3;
  EXPECT_EQ(file->Write(file, &size, "abc"), EFI_SUCCESS);
  EXPECT_EQ(file->Write(file, &size, "def"), EFI_VOLUME_FULL);
  file->Close(file);
  EXPECT_EQ(stick.Read(u"\\dir\\A.TXT"), (Bytes{'a', 'b', 'c'}));

  ASSERT_EQ(root->Open(root, &directory, u"dir", EFI_FILE_MODE_READ, 0), EFI_SUCCESS);
  std::vector<std::u16string> names;
  EFI_FILE_INFO info[2];
  // Read returns the length in size, so it is reset before each call; 0 marks the end of the
  // directory.
  while (size = sizeof info, directory->Read(directory, &size, info) == EFI_SUCCESS && size != 0)
    names.emplace_back(info->FileName);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u"a.txt"}));
  // The root and the directory are still open; the file was closed.
  EXPECT_EQ(stick.open_count(), 2u);
}

TEST_F(HostDevices, AnImageStartsFromItsFileAndKnowsItsDevice) {
  FileSystem& disk = firmware.AddFileSystem(SataPath(0));
  disk.Write(u"\\text.efi", Bytes{1});
  disk.Write(u"\\EFI\\os.efi", firmware.images().Executable([&](EFI_HANDLE image) {
    EXPECT_EQ(ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle, disk.handle());
    return EFI_ABORTED;
  }));
  EFI_HANDLE image = nullptr;
  const auto load = [&](std::u16string_view file) {
    return Boot().LoadImage(true, firmware.image(), disk.PathOf(file).get(), nullptr, 0, &image);
  };
  EXPECT_EQ(load(u"\\missing.efi"), EFI_NOT_FOUND);
  EXPECT_EQ(load(u"\\text.efi"), EFI_UNSUPPORTED);
  ASSERT_EQ(load(u"\\EFI\\os.efi"), EFI_SUCCESS);
  EXPECT_EQ(Boot().StartImage(image, nullptr, nullptr), EFI_ABORTED);
  // The image is already unloaded once its entry point has returned an error, so the handle is no
  // longer valid.
  EXPECT_EQ(Boot().UnloadImage(image), EFI_INVALID_PARAMETER);
  EXPECT_EQ(PathToText(disk.PathOf(u"\\a")),
            u"PciRoot(0x0)/Pci(0x17,0x0)/Sata(0x0,0xFFFF,0x0)/\\a");
}

}  // namespace
}  // namespace host
