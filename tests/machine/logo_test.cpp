/*
 * Checks what POST draws and what it leaves for the operating system: the logo's scaling and
 * place, the choice of graphics mode, the BGRT record, badges, the setup key hint and the progress
 * bar. Most tests prepare the machine, power it on until it waits for keys, and then read single
 * pixels back from the display. Modes, fakes and logo files must be in place before power-on,
 * because the logo is drawn on the way. FakeAcpi stands for the platform's table store, so that
 * published and removed records can be counted.
 */
#include "boot/logo/logo.h"

#include <algorithm>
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
#include "uefi/acpi_sdt.h"
#include "uefi/acpi_table.h"
#include "uefi/edid_active.h"

namespace boot {
namespace {

// On a 1024 x 768 screen RightTop gives x = 1024 - 300 - 10 = 714 and y = 20. An offset has no
// effect on a centred axis. Plain Centre puts the middle of the 300 wide picture on row 293, about
// 38% down, but the 500 wide one in the true middle at (768 - 100) / 2 = 334. An unknown value
// counts from the top left corner.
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

// Keeps the tables that it is given, and lists them as the platform's table walk does.
struct FakeAcpi : EFI_ACPI_TABLE_PROTOCOL {
  struct Table {
    size_t key;
    Bytes bytes;
  };

  FakeAcpi() : EFI_ACPI_TABLE_PROTOCOL{} {
    // GetAcpiTable is called without a self pointer, so it finds the fake through this static.
    // Only one FakeAcpi can be in use at a time.
    instance = this;
    InstallAcpiTable = [](Self* self, const void* data, size_t size, size_t* key) EFIAPI {
      *key = static_cast<FakeAcpi*>(self)->Add({static_cast<const uint8_t*>(data), size});
      return EFI_SUCCESS;
    };
    UninstallAcpiTable = [](Self* self, size_t key) EFIAPI {
      // Erasing shifts the later tables down by one index, while their keys stay the same.
      return std::erase_if(static_cast<FakeAcpi*>(self)->tables,
                           [key](const Table& table) { return table.key == key; }) != 0
                 ? EFI_SUCCESS
                 : EFI_NOT_FOUND;
    };
    walk.GetAcpiTable = [](size_t index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* version,
                           size_t* key) EFIAPI {
      if (index >= instance->tables.size()) return EFI_NOT_FOUND;
      // The caller gets a pointer into the stored bytes, good until that table is uninstalled.
      Table& found = instance->tables[index];
      *table = reinterpret_cast<EFI_ACPI_DESCRIPTION_HEADER*>(found.bytes.data());
      *version = 0;
      *key = found.key;
      return EFI_SUCCESS;
    };
  }
  ~FakeAcpi() { instance = nullptr; }
  // The callbacks and the installed protocols hold this object's address, so a copy would not be
  // reachable through them.
  FakeAcpi(const FakeAcpi&) = delete;
  FakeAcpi& operator=(const FakeAcpi&) = delete;

  void InstallOn(host::Machine& machine) {
    machine.handles().Install<EFI_ACPI_TABLE_PROTOCOL>(this);
    machine.handles().Install(&walk);
  }

  size_t Add(ByteSpan bytes) {
    // Keys start at 1 and only go up, so a table that is published again gets a key that no
    // earlier one had.
    tables.push_back({++last_key, Copy(bytes)});
    return last_key;
  }

  // A table of the platform's own, with a header and nothing more.
  void AddPlatformTable(std::string_view signature) {
    Bytes header(56);
    std::copy(signature.begin(), signature.end(), header.begin());
    // The OEM ID takes bytes 10 to 15 of a header, where OemId reads it.
    std::copy_n("PLATFM", 6, header.begin() + 10);
    Add(header);
  }

  // Returns copies, which stay valid when the tables are removed afterwards.
  std::vector<Bytes> WithSignature(std::string_view signature) const {
    std::vector<Bytes> found;
    for (const Table& table : tables) {
      if (std::string_view(reinterpret_cast<const char*>(table.bytes.data()), 4) == signature)
        found.push_back(table.bytes);
    }
    return found;
  }

  EFI_ACPI_SDT_PROTOCOL walk{};
  std::vector<Table> tables;
  size_t last_key = 0;
  inline static FakeAcpi* instance = nullptr;
};

// The view points into the table, which has to outlive it.
std::string_view OemId(const Bytes& table) {
  return {reinterpret_cast<const char*>(table.data()) + 10, 6};
}

using Logo = PostTest;

TEST_F(Logo, IsScaledByBlendingTheFourNearestPixels) {
  auto source = BltPicture::Create(2, 2);
  ASSERT_TRUE(source);
  const uint8_t blues[] = {0, 200, 100, 100};
  for (size_t i = 0; i < 4; ++i) source->pixels()[i].Blue = blues[i];
  const auto scaled = ScaleImage(*source, 4, 4);
  ASSERT_TRUE(scaled);
  // Column x samples the source at x / 2. Column 1 lies halfway between 0 and 200 and gives 100;
  // column 3 has no neighbour to the right and keeps 200. One row down, column 1 is the mean of
  // all four pixels, (0 + 200 + 100 + 100) / 4 = 100.
  const uint8_t expected[2][4] = {{0, 100, 200, 200}, {50, 100, 150, 150}};
  for (size_t y = 0; y < 2; ++y) {
    for (size_t x = 0; x < 4; ++x) EXPECT_EQ(scaled->row(y)[x].Blue, expected[y][x]) << x << y;
  }
  EXPECT_EQ(scaled->row(3)[3].Blue, 100);
}

TEST_F(Logo, FollowsTheMonitorAndIsHandedToTheOperatingSystem) {
  Bytes edid(128);
  edid[24] = 0x02;
  // The low bytes are at 56 and 59, and the upper four bits in the high halves of 58 and 61: 0x780
  // is 1920 and 0x438 is 1080. Of the modes on offer, 1280 x 720 is the one expected.
  edid[56] = 0x80, edid[58] = 0x70, edid[59] = 0x38, edid[61] = 0x40;  // 1920 x 1080.
  EFI_EDID_ACTIVE_PROTOCOL monitor{128, edid.data()};
  FakeAcpi acpi;
  machine.display().SetModes({{800, 600}, {1280, 720}, {1024, 768}});
  machine.handles().Install(&monitor, machine.display().handle());
  acpi.InstallOn(machine);
  SetPasswords(u"", u"", QuietBootMode::LogoByEdid);
  PowerOnAndWaitForKeys();
  ASSERT_EQ(machine.display().width(), 1280U);

  // Invalidating must leave one record in the store, not a second beside the first.
  Locate<LOGO_INVALIDATE_PROTOCOL>()->InvalidateBgrtLogo();
  ASSERT_EQ(acpi.tables.size(), 1U);
  const Bytes& table = acpi.tables.front().bytes;
  ASSERT_EQ(table.size(), 56U);
  // All bytes of an ACPI table, its checksum included, add up to 0 modulo 256.
  EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
  // The record holds the address of a BMP at 40 and the picture's position at 48 and 52. The BMP
  // gives its own size at byte 2, so its first six bytes are enough to learn how far it reaches.
  const auto* file = reinterpret_cast<const uint8_t*>(*ReadAt<uint64_t>(table, 40));
  const auto picture = ConvertBmpToBlt({file, *ReadAt<uint32_t>({file, 6}, 2)});
  ASSERT_TRUE(picture);
  const uint32_t left = *ReadAt<uint32_t>(table, 48);
  const uint32_t top = *ReadAt<uint32_t>(table, 52);
  EXPECT_EQ(picture->width(), 512U);
  // (1280 - 512) / 2 = 384. The middle row, 275, is again about 38% of the height, here 720.
  EXPECT_EQ(left, 384U);
  EXPECT_EQ(top, 275 - picture->height() / 2);
  for (uint32_t x = 0; x < picture->width(); ++x) {
    // The fourth byte of a pixel carries no colour and is masked off. The picture handed over must
    // match what is on the screen where the record says it is.
    ASSERT_EQ(std::bit_cast<uint32_t>(picture->row(40)[x]) & 0xFFFFFF,
              machine.display().Pixel(left + x, top + 40));
  }

  RemoveBgrt();
  EXPECT_TRUE(acpi.tables.empty());
}

class PlatformRecord : public PostTest, public testing::WithParamInterface<QuietBootMode> {};

// The operating system keeps the first record it finds, and the platform's describes a screen that
// POST has drawn over.
TEST_P(PlatformRecord, GivesWayToOursOrToNone) {
  FakeAcpi acpi;
  acpi.InstallOn(machine);
  // A bystander, which has to survive the removal of the records.
  acpi.AddPlatformTable("FACP");
  acpi.AddPlatformTable("BGRT");
  // Two in a row, because removing the first moves the second to its index, where a walk that
  // simply steps on would miss it.
  acpi.AddPlatformTable("BGRT");
  SetPasswords(u"", u"", GetParam());
  PowerOnAndWaitForKeys();

  const auto records = acpi.WithSignature("BGRT");
  if (GetParam() == QuietBootMode::LogoByEdid) {
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(OemId(records.front()), "VORNEX");
    // Ours is known by its key, which changes each time it is published again.
    Locate<LOGO_INVALIDATE_PROTOCOL>()->InvalidateBgrtLogo();
    RemoveForeignBgrt();
    ASSERT_EQ(acpi.WithSignature("BGRT").size(), 1U);
    EXPECT_EQ(OemId(acpi.WithSignature("BGRT").front()), "VORNEX");
  } else {
    EXPECT_TRUE(records.empty());
  }
  ASSERT_EQ(acpi.WithSignature("FACP").size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(EveryQuietBootMode, PlatformRecord,
                         testing::Values(QuietBootMode::Text, QuietBootMode::Logo,
                                         QuietBootMode::LogoByEdid));

TEST_F(Logo, ADamagedOneCostsOnlyThePicture) {
  machine.volume().RemoveSections(kLogoFile, EFI_SECTION_RAW);
  // Starts with the right signature, so the damage shows only when the rest is read.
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
  // Of 100 x 50 pixels at (-30, 580) on 800 x 600, 30 columns are lost on the left and 30 rows at
  // the bottom, which leaves 70 x 20.
  EXPECT_TRUE((BltImage(*picture, {Placement::Absolute, -30, 580}) == PixelRect{0, 580, 70, 20}));
  EXPECT_TRUE(BltImage(*picture, {Placement::Absolute, 900, 0}).empty());

  // A bar of no steps cannot be advanced.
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
  // Rows are padded to a multiple of four bytes: 6 pixels take 18 bytes and fill 20.
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  ByteWriter file;
  // 54 is the 14-byte file header plus the 40-byte picture header, after which the pixels start. A
  // 6 x 4 picture comes to 54 + 80 = 134 bytes.
  file.U16(0x4D42).U32(54 + stride * height).U32(0).U32(54);
  file.U32(40).U32(width).U32(height).U16(1).U16(24).U32(0).U32(stride * height).Zeros(16);
  for (uint32_t row = 0; row < height; ++row) {
    // Blue comes first, so 0x3366CC is written as CC, 66, 33.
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
    // The caller's counter picks the badge: the first call serves the only one, and the next ends
    // the list.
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
  // The far corner of a 6 x 4 picture at (10, 20). Together with the near corner it shows that the
  // badge was neither scaled nor shifted.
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

// Black and white, and too large for any mode of the display.
Bytes LargeLogo() {
  constexpr uint32_t kWidth = 1100;
  constexpr uint32_t kHeight = 700;
  // One bit per pixel, padded to four bytes: 1100 pixels need 35 groups of 32 bits, or 140 bytes.
  constexpr uint32_t kStride = (kWidth + 31) / 32 * 4;
  ByteWriter file;
  file.U8('B').U8('M').Zeros(8).U32(62).U32(40).U32(kWidth).U32(kHeight).U16(1).U16(1).Zeros(24);
  // The palette of black and white brings the start of the pixels to 14 + 40 + 8 = 62. With every
  // bit zero the whole picture is black, so the dark pixels expected around the bar hold on top of
  // it.
  file.U32(0).U32(0xFFFFFF);
  return file.Zeros(size_t{kStride} * kHeight).Take();
}

// The board places its bar of 300 x 8 for the screen in use, centred and 110 pixels above the
// bottom; on a screen that the logo or the monitor chose later, it lies where the board would have
// placed it there.
void ExpectBarAt(const host::Display& display, int left, int top) {
  constexpr uint32_t kSilver = 0xC0C0C0;
  const int right = left + 299;
  const int bottom = top + 7;
  // One point on each side of the frame has to be lit, and the point just outside each side dark,
  // which pins down both place and size.
  for (const auto& [x, y] :
       {std::pair{left, top + 3}, {right, top + 3}, {left + 100, top}, {left + 100, bottom}}) {
    EXPECT_EQ(display.Pixel(x, y), kSilver) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{left - 1, top + 3},
                             {right + 1, top + 3},
                             {left + 100, top - 1},
                             {left + 100, bottom + 1}}) {
    EXPECT_EQ(display.Pixel(x, y), 0U) << x << ", " << y;
  }
}

TEST_F(Logo, ABarPlacedBeforeTheLogoChangedTheModeLiesWhereTheBoardPlacesItThere) {
  machine.volume().RemoveSections(kLogoFile, EFI_SECTION_RAW);
  machine.volume().AddSection(kLogoFile, EFI_SECTION_RAW, LargeLogo());
  SetTimeout(5);
  SetPasswords(u"", u"", QuietBootMode::Logo);
  PowerOnAndWaitForKeys();
  ASSERT_EQ(machine.display().width(), 1024U);
  // On 1024 x 768 the bar belongs at (1024 - 300) / 2 = 362 and 768 - 110 = 658. For 800 x 600 it
  // would have been at 250 and 490, so the pixel checked next lies just inside that old frame.
  ExpectBarAt(machine.display(), 362, 658);
  EXPECT_EQ(machine.display().Pixel(251, 491), 0U) << "where it was placed for 800 x 600";
}

TEST_F(Logo, OnAScreenLargerThanTheMonitorTheBarIsPlacedForThatScreen) {
  machine.display().SetModes({{3840, 2160}});
  SetTimeout(5);
  SetPasswords(u"", u"", QuietBootMode::LogoByEdid);
  PowerOnAndWaitForKeys();
  ASSERT_EQ(machine.display().width(), 3840U);
  // (3840 - 300) / 2 = 1770 and 2160 - 110 = 2050, worked out from the screen and not from the
  // monitor's size.
  ExpectBarAt(machine.display(), 1770, 2050);
}

TEST_F(Logo, OfTwoEquallyCloseModesTheLaterIsSet) {
  machine.display().SetModes({{800, 600}, {1000, 700}, {1200, 700}, {1920, 1080}});
  PowerOnAndWaitForKeys();
  // 1000 and 1200 are both 100 away from 1100 at the same height, so the order of the list
  // decides.
  SetClosestGraphicsMode({1100, 700});
  EXPECT_EQ(machine.display().width(), 1200U);
}

}  // namespace
}  // namespace boot
