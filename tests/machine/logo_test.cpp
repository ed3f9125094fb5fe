#include "boot/logo/logo.h"

#include <numeric>

#include "base/byte_writer.h"
#include "boot/images/bmp.h"
#include "boot/logo/bgrt.h"
#include "boot/logo/graphics_mode.h"
#include "boot/logo/progress_bar.h"
#include "boot/post_manager/post_manager.h"
#include "protocols/logo_files.h"
#include "protocols/oem_badging.h"
#include "tests/machine/post_fixture.h"
#include "uefi/acpi_table.h"
#include "uefi/edid_active.h"

namespace boot {
namespace {

TEST(Placement, CountsInwardsFromTheNamedEdges) {
  const std::pair<Placement, PixelRect> cases[] = {
      {Placement::RightTop, {714, 20, 300, 100}},
      {Placement::RightCentre, {714, 334, 300, 100}},
      {Placement::CentreBottom, {362, 648, 300, 100}},
      {Placement::LeftBottom, {10, 648, 300, 100}},
      {Placement::Centre, {362, 243, 300, 100}},
      {Placement::Centre, {262, 334, 500, 100}},
      {static_cast<Placement>(77), {10, 20, 300, 100}},
  };
  for (const auto& [placement, expected] : cases) {
    EXPECT_TRUE(PlaceImage({placement, 10, 20}, expected.width, expected.height, {1024, 768}) ==
                expected)
        << Raw(placement);
  }
}

// Keeps the one table that it is given.
struct FakeAcpi : EFI_ACPI_TABLE_PROTOCOL {
  FakeAcpi() : EFI_ACPI_TABLE_PROTOCOL{} {
    InstallAcpiTable = [](Self* self, const void* data, size_t size, size_t* key) EFIAPI {
      static_cast<FakeAcpi*>(self)->table = Copy({static_cast<const uint8_t*>(data), size});
      *key = 7;
      return EFI_SUCCESS;
    };
    UninstallAcpiTable = [](Self* self, size_t key) EFIAPI {
      static_cast<FakeAcpi*>(self)->table.clear();
      return key == 7 ? EFI_SUCCESS : EFI_NOT_FOUND;
    };
  }

  Bytes table;
};

using Logo = PostTest;

TEST_F(Logo, IsScaledByBlendingTheFourNearestPixels) {
  auto source = BltPicture::Create(2, 2);
  ASSERT_TRUE(source);
  const uint8_t blues[] = {0, 200, 100, 100};
  for (size_t i = 0; i < 4; ++i) source->pixels()[i].Blue = blues[i];
  const auto scaled = ScaleImage(*source, 4, 4);
  ASSERT_TRUE(scaled);
  const uint8_t expected[2][4] = {{0, 100, 200, 200}, {50, 100, 150, 150}};
  for (size_t y = 0; y < 2; ++y) {
    for (size_t x = 0; x < 4; ++x) EXPECT_EQ(scaled->row(y)[x].Blue, expected[y][x]) << x << y;
  }
  EXPECT_EQ(scaled->row(3)[3].Blue, 100);
}

TEST_F(Logo, FollowsTheMonitorAndIsHandedToTheOperatingSystem) {
  Bytes edid(128);
  edid[24] = 0x02;
  edid[56] = 0x80, edid[58] = 0x70, edid[59] = 0x38, edid[61] = 0x40;  // 1920 x 1080.
  EFI_EDID_ACTIVE_PROTOCOL monitor{128, edid.data()};
  FakeAcpi acpi;
  machine.display().SetModes({{800, 600}, {1280, 720}, {1024, 768}});
  machine.handles().Install(&monitor, machine.display().handle());
  machine.handles().Install<EFI_ACPI_TABLE_PROTOCOL>(&acpi);
  SetPasswords(u"", u"", QuietBootMode::LogoByEdid);
  PowerOnAndWaitForKeys();
  ASSERT_EQ(machine.display().width(), 1280U);

  Locate<LOGO_INVALIDATE_PROTOCOL>()->InvalidateBgrtLogo();
  ASSERT_EQ(acpi.table.size(), 56U);
  EXPECT_EQ(std::accumulate(acpi.table.begin(), acpi.table.end(), 0) % 256, 0);
  const auto* file = reinterpret_cast<const uint8_t*>(*ReadAt<uint64_t>(acpi.table, 40));
  const auto picture = ConvertBmpToBlt({file, *ReadAt<uint32_t>({file, 6}, 2)});
  ASSERT_TRUE(picture);
  const uint32_t left = *ReadAt<uint32_t>(acpi.table, 48);
  const uint32_t top = *ReadAt<uint32_t>(acpi.table, 52);
  EXPECT_EQ(picture->width(), 512U);
  EXPECT_EQ(left, 384U);
  EXPECT_EQ(top, 275 - picture->height() / 2);
  for (uint32_t x = 0; x < picture->width(); ++x) {
    ASSERT_EQ(std::bit_cast<uint32_t>(picture->row(40)[x]) & 0xFFFFFF,
              machine.display().Pixel(left + x, top + 40));
  }

  RemoveBgrt();
  EXPECT_TRUE(acpi.table.empty());
}

TEST_F(Logo, ADamagedOneCostsOnlyThePicture) {
  machine.volume().RemoveSections(kLogoFile, EFI_SECTION_RAW);
  machine.volume().AddRawFile(kLogoFile, Bytes{'B', 'M', 0xFF, 0xFF});
  SetTimeout(0);
  PowerOn();
  RunUntilBooted("AB");
}

TEST_F(Logo, PicturesAndBarsStayInsideTheScreen) {
  SetTimeout(0xFFFF);
  SetPasswords(u"", u"", QuietBootMode::Logo);
  PowerOnAndWaitForKeys();
  const auto picture = BltPicture::Create(100, 50);
  EXPECT_TRUE((BltImage(*picture, {Placement::Absolute, -30, 580}) == PixelRect{0, 580, 70, 20}));
  EXPECT_TRUE(BltImage(*picture, {Placement::Absolute, 900, 0}).empty());

  PostManager().InitProgressBar(0, 0, 100, 10, 0);
  EXPECT_EQ(PostManager().AdvanceProgressBar(), EFI_UNSUPPORTED);
  PostManager().InitProgressBar(750, 0, 103, 10, 10);
  ShowProgressBarOnLogo();
  EXPECT_EQ(PostManager().AdvanceProgressBar(), EFI_SUCCESS);
  EXPECT_EQ(machine.display().Pixel(769, 5), 0xC0C0C0U);
  EXPECT_EQ(machine.display().Pixel(770, 5), 0U);
  // 103 pixels hold ten steps of 10: the frame closes after 100.
  PostManager().InitProgressBar(600, 0, 103, 10, 10);
  ShowProgressBarOnLogo();
  EXPECT_EQ(machine.display().Pixel(699, 5), 0xC0C0C0U);
  EXPECT_EQ(machine.display().Pixel(701, 5), 0U);
}

// A 24-bit picture of one colour, as a drawing tool saves it.
Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t rgb) {
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  ByteWriter file;
  file.U16(0x4D42).U32(54 + stride * height).U32(0).U32(54);
  file.U32(40).U32(width).U32(height).U16(1).U16(24).U32(0).U32(stride * height).Zeros(16);
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t x = 0; x < width; ++x) file.U8(rgb).U8(rgb >> 8).U8(rgb >> 16);
    file.Zeros(stride - width * 3);
  }
  return file.Take();
}

// Whether a row from top to bottom holds a pixel of that colour, or any lit pixel for white.
bool Shows(const host::Display& display, uint32_t rgb, size_t top, size_t bottom) {
  for (size_t y = top; y < bottom; ++y) {
    for (size_t x = 0; x < display.width(); ++x) {
      const uint32_t pixel = display.Pixel(x, y);
      if (pixel == rgb || (rgb == 0xFFFFFF && pixel != 0)) return true;
    }
  }
  return false;
}

TEST_F(Logo, TheBoardsBadgesAndTheSetupKeyHintGoUnderIt) {
  struct Badges : OEM_BADGING_PROTOCOL {
    Bytes picture = SolidBmp(6, 4, 0x3366CC);
  } badges;
  badges.GetImage = [](OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint32_t* format,
                       const uint8_t** file, size_t* size, Placement* placement, size_t* x,
                       size_t* y) EFIAPI {
    if ((*instance)++ != 0) return EFI_NOT_FOUND;
    const Bytes& picture = static_cast<Badges*>(self)->picture;
    *format = 0, *file = picture.data(), *size = picture.size();
    *placement = Placement::Absolute, *x = 10, *y = 20;
    return EFI_SUCCESS;
  };
  machine.handles().Install<OEM_BADGING_PROTOCOL>(&badges);
  SetTimeout(0xFFFF);
  PowerOnAndWaitForKeys();
  EXPECT_EQ(machine.display().Pixel(10, 20), 0x3366CCU);
  EXPECT_EQ(machine.display().Pixel(15, 23), 0x3366CCU);
  // One line of text, 60 pixels above the bottom.
  const size_t bottom = machine.display().height() - 60;
  EXPECT_TRUE(Shows(machine.display(), 0x989898, bottom - 19, bottom));
}

TEST_F(Logo, ALargeScreenShowsTheHintAsAPicture) {
  machine.display().SetModes({{3840, 2160}});
  SetTimeout(0xFFFF);
  PowerOnAndWaitForKeys();
  const host::Display& display = machine.display();
  // Below the logo, in the last fifth of the screen.
  EXPECT_TRUE(Shows(display, 0xFFFFFF, display.height() * 4 / 5, display.height()));
}

TEST_F(Logo, OfTwoEquallyCloseModesTheLaterIsSet) {
  machine.display().SetModes({{800, 600}, {1000, 700}, {1200, 700}, {1920, 1080}});
  PowerOnAndWaitForKeys();
  SetClosestGraphicsMode({1100, 700});
  EXPECT_EQ(machine.display().width(), 1200U);
}

}  // namespace
}  // namespace boot
