#include "boot/logo/logo.h"

#include <numeric>

#include "base/byte_writer.h"
#include "boot/images/bmp.h"
#include "boot/logo/bgrt.h"
#include "boot/logo/graphics_mode.h"
#include "boot/logo/progress_bar.h"
#include "boot/post_manager/post_manager.h"
#include "protocols/logo_files.h"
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
  machine.volume().AddSection(kLogoFile, EFI_SECTION_RAW, Bytes{'B', 'M', 0xFF, 0xFF});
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
}

// Black and white, and too large for any mode of the display.
Bytes LargeLogo() {
  constexpr uint32_t kWidth = 1100;
  constexpr uint32_t kHeight = 700;
  constexpr uint32_t kStride = (kWidth + 31) / 32 * 4;
  ByteWriter file;
  file.U8('B').U8('M').Zeros(8).U32(62).U32(40).U32(kWidth).U32(kHeight).U16(1).U16(1).Zeros(24);
  file.U32(0).U32(0xFFFFFF);
  return file.Zeros(size_t{kStride} * kHeight).Take();
}

TEST_F(Logo, ABarPlacedBeforeTheLogoChangedTheModeStaysCentred) {
  machine.volume().RemoveSections(kLogoFile, EFI_SECTION_RAW);
  machine.volume().AddSection(kLogoFile, EFI_SECTION_RAW, LargeLogo());
  SetTimeout(5);
  SetPasswords(u"", u"", QuietBootMode::Logo);
  PowerOnAndWaitForKeys();
  ASSERT_EQ(machine.display().width(), 1024U);

  // The board's bar of 300 x 8 was placed for 800 x 600, centred and 110 pixels above the bottom.
  constexpr uint32_t kSilver = 0xC0C0C0;
  const auto& display = machine.display();
  EXPECT_EQ(display.Pixel(362, 577), kSilver);
  EXPECT_EQ(display.Pixel(661, 577), kSilver);
  EXPECT_EQ(display.Pixel(500, 574), kSilver);
  EXPECT_EQ(display.Pixel(500, 581), kSilver);
  for (const auto& [x, y] : {std::pair{361, 577}, {662, 577}, {500, 573}, {500, 582}, {251, 491}}) {
    EXPECT_EQ(display.Pixel(x, y), 0U) << x << ", " << y;
  }
}

TEST_F(Logo, OfTwoEquallyCloseModesTheLaterIsSet) {
  machine.display().SetModes({{800, 600}, {1000, 700}, {1200, 700}, {1920, 1080}});
  PowerOnAndWaitForKeys();
  SetClosestGraphicsMode({1100, 700});
  EXPECT_EQ(machine.display().width(), 1200U);
}

}  // namespace
}  // namespace boot
