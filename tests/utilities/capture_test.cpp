#include <set>
#include <string_view>

#include "base/byte_reader.h"
#include "tests/support/setup_fixture.h"

namespace {

class ScreenCapture : public tests::SetupTest {
 protected:
  static void SetClock() {
    const EFI_TIME time{2025, 3, 7, 18, 5, 9, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
    Runtime().SetTime(&time);
  }

  static constexpr char16_t kFile[] = u"\\250307180509.BMP";
};

TEST_F(ScreenCapture, WritesTheScreenBeforeTheDrivePageToTheChosenStick) {
  machine.AddFileSystem(host::SataPath(0));
  host::FileSystem& stick = machine.AddFileSystem(host::UsbPath(3));
  ASSERT_TRUE(EnterSetup());
  SetClock();
  machine.RunFor(1200);
  const std::vector<uint32_t> screen = machine.display().pixels();
  // The search for sticks says what it does, and a key pressed meanwhile chooses no stick.
  bool looked = false;
  stick.while_opening = [&] {
    looked = looked || Shows("Looking for storage devices...");
    machine.keyboard().Queue(host::kEnter);
  };
  machine.Press({SCAN_F12, SCAN_F12});
  stick.while_opening = nullptr;
  EXPECT_TRUE(looked);
  EXPECT_TRUE(Shows("Please select the USB flash drive"));
  EXPECT_EQ(machine.calls().Count(host::Call::WriteFile), 0U);
  SavePicture("capture");
  SetClock();
  // The list names the stick as the message does. The write says what it does, and a key
  // pressed meanwhile does not answer its outcome.
  // Each slice of the write takes a slow stick a tenth of a second, and the screen stays alive
  // meanwhile: the busy sign turns.
  bool noted = false;
  std::set<size_t> screens;
  stick.while_transferring = [&] {
    noted = noted || Shows("Saving to fs3:\\250307180509.BMP...");
    machine.keyboard().Queue(host::kEnter);
    machine.scheduler().Advance(100 * host::Scheduler::kMillisecond);
    const std::vector<uint32_t>& pixels = machine.display().pixels();
    screens.insert(std::hash<std::u32string_view>()(
        {reinterpret_cast<const char32_t*>(pixels.data()), pixels.size()}));
  };
  ASSERT_TRUE(ClickText("fs3:\\ [USB 64 MB]"));
  EXPECT_TRUE(
      machine.RunUntil([] { return bool{Shows("Image saved in fs3:\\250307180509.BMP")}; }));
  stick.while_transferring = nullptr;
  EXPECT_TRUE(noted);
  EXPECT_GT(screens.size(), 3U);

  const Bytes file = stick.Read(kFile).value_or(Bytes());
  ASSERT_EQ(file.size(), 3'145'782U);
  const auto header = ReadArray<uint32_t>(ByteSpan(file).subspan(2, 52));
  EXPECT_EQ(file[0] << 8 | file[1], 'B' << 8 | 'M');
  EXPECT_EQ(header, (std::vector<uint32_t>{3'145'782, 0, 54, 40, 1024, 768, 32 << 16 | 1, 0,
                                           3'145'728, 0, 0, 0, 0}));
  const auto pixels = ReadArray<uint32_t>(ByteSpan(file).subspan(54));
  size_t different = 0;
  size_t see_through = 0;
  for (size_t i = 0; i < screen.size(); ++i) {
    const uint32_t pixel = pixels[(767 - i / 1024) * 1024 + i % 1024];
    different += ((pixel ^ screen[i]) & 0xFFFFFF) != 0 ? 1 : 0;
    // The screen is opaque, and the file keeps each pixel's fourth byte.
    see_through += pixel >> 24 != 0xFF ? 1 : 0;
  }
  EXPECT_EQ(different, 0U);
  EXPECT_EQ(see_through, 0U);
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Firmware Version"));
}

TEST_F(ScreenCapture, AStickThatDoesNotAnswerIsNotOfferedAndTheMessageNamesTheListedOne) {
  host::FileSystem& pulled = machine.file_systems().front();
  host::FileSystem& other = *std::next(machine.file_systems().begin());
  ASSERT_TRUE(EnterSetup());
  // The platform keeps the handle of a stick that was pulled while it was written.
  pulled.media.MediaPresent = false;
  SetClock();
  machine.Press(SCAN_F12);
  EXPECT_TRUE(Shows("fs0:\\ [USB 64 MB]"));
  EXPECT_FALSE(Shows("fs1:\\"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Image saved in fs0:\\250307180509.BMP"));
  EXPECT_TRUE(other.Read(kFile));
}

TEST_F(ScreenCapture, CancellingOrFailingWritesNothingAndReturnsToThePopupBeneath) {
  host::FileSystem& stick = machine.file_systems().front();
  ASSERT_TRUE(EnterSetup());
  machine.Press({SCAN_F1, SCAN_F12, SCAN_ESC});
  EXPECT_TRUE(Shows("General Help"));
  EXPECT_EQ(machine.calls().Count(host::Call::WriteFile), 0U);

  stick.capacity = 1 << 20;
  SetClock();
  machine.Press({SCAN_F12, host::kEnter});
  EXPECT_TRUE(Shows("USB flash drive is out of resources."));
  EXPECT_FALSE(stick.Read(kFile));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("General Help"));
  machine.Press(SCAN_ESC);
  EXPECT_FALSE(Shows("General Help"));

  for (host::FileSystem& volume : machine.file_systems()) volume.Unplug();
  machine.Press(SCAN_F12);
  EXPECT_TRUE(Shows("Screen Capture Failed"));
}

}  // namespace
