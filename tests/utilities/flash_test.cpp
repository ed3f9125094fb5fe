/*
 * Drives the flash utility through the setup screens of a simulated machine, with key presses and
 * sticks going in and messages, driver calls and resets coming out. The fixture builds a capsule
 * whose embedded driver, once started, installs a fake flash driver that logs its calls in a
 * string. Most tests open the utility with a placeholder file on the first stick, overwrite that
 * file with the capsule to be tried, and confirm the questions; a few call the capsule functions
 * directly. Simulated time must be run on before changes of the drives show up on the page.
 */
#include <random>

#include "board/flash/flash_chip.h"
#include "board/flash/flash_service.h"
#include "frontend/session/resume_requests.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/text/text_view.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/widget.h"
#include "tests/support/paths.h"
#include "tests/support/setup_fixture.h"
#include "tests/utilities/fake_flash_driver.h"
#include "tests/utilities/firmware_image.h"
#include "utilities/flash/capsule.h"
#include "utilities/flash/section_search.h"

namespace {

using namespace tests;
using Protocol = FLASH_UPDATE_PROTOCOL;
using FakeDriver = tests::FakeFlashDriver;

// Searches depth first and returns the first match, or null. Visibility is asked of the matching
// layer itself, not of its parents.
const gui::CTextView* FindTextStarting(const gui::CLayer& layer, std::u16string_view start) {
  const auto* view = gui::ViewOf<gui::CTextView>(&layer);
  if (layer.GetVisible() && view != nullptr && view->GetText().starts_with(start)) return view;
  for (const gui::CLayer& child : layer.Children()) {
    if (const auto* found = FindTextStarting(child, start)) return found;
  }
  return nullptr;
}

class PexoFlash : public SetupTest {
 protected:
  // The driver file sits in an inner volume, which is packed into an LZMA section of the outer
  // volume, so finding it takes a search through both levels.
  static Bytes CapsuleWith(ByteSpan sections) {
    return WithCapsuleHeader(NestedInLzma(
        FirmwareVolume({FfsFile(Protocol::kDriverFile, EFI_FV_FILETYPE_DRIVER, sections)})));
  }

  Bytes GoodCapsule() {
    // The lambda runs when the image is started. At that moment no flash protocol may be
    // installed, so the board's own service has to be withdrawn first; the fake driver then takes
    // its place. The returned status decides whether the start counts as a success.
    const Bytes code = machine.images().Executable([this](EFI_HANDLE) {
      EXPECT_EQ(Locate<Protocol>(), nullptr);
      machine.handles().Install<Protocol>(&driver);
      return driver.start_status;
    });
    return CapsuleWith(Section(EFI_SECTION_PE32, code));
  }

  bool Open() {
    // The file has to exist before the utility lists the stick. Its single byte is replaced in
    // Choose.
    stick.Write(u"\\BIOS.CAP", Bytes(1));
    if (!EnterSetup() || !GoToTab("Tool") || !Activate("Pexo Flash Utility")) return false;
    machine.handles().Install(&decompressor);
    machine.Press(host::kEnter);
    SavePicture("flash_method");
    // Enter accepts the update method, Tab moves on to the file list, and End highlights its last
    // entry, which is BIOS.CAP unless the root holds folders too.
    machine.Press({host::kEnter, CHAR_TAB, SCAN_END});
    return true;
  }

  // Expects BIOS.CAP to be highlighted already. The first Enter picks it and the second agrees to
  // read it, so the bytes written here are the ones that get read.
  void Choose(ByteSpan file) {
    stick.Write(u"\\BIOS.CAP", file);
    machine.Press({host::kEnter, host::kEnter});
  }

  // Confirms the message, and expects everything to be as it was before the attempt.
  void ExpectRefusal(const std::string& message) {
    EXPECT_TRUE(Shows(message));
    machine.Press(host::kEnter);
    EXPECT_FALSE(Shows(message));
    // Exactly one protocol may be left, the board's own. A capsule driver left behind would add a
    // second entry, and a service that was not put back would leave none.
    EXPECT_EQ(AllProtocols<Protocol>(), std::vector{&board::FlashService()}) << message;
  }

  host::FileSystem& stick = machine.file_systems().front();
  EFI_DECOMPRESS_PROTOCOL decompressor = ReversingDecompressor();
  FakeDriver driver;
};

// Follows the whole way from the file to the cold reset. The call log must read one check and then
// one flash, with nothing repeated.
TEST_F(PexoFlash, AGoodCapsuleIsCheckedFlashedAndFollowedByAReset) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shows("Version: 0104"));
  Choose(GoodCapsule());
  EXPECT_TRUE(Shows("Model: KR350-PLUS\n  Ver. 0207\n  Date: 01/02/2027"));
  SavePicture("flash_question");
  machine.Press(host::kEnter);
  machine.RunFor(2000);
  EXPECT_TRUE(Shows("File Path: fs0:\\KR350-PLUS-KESTO-0207.CAP"));
  SavePicture("flash_progress");
  ASSERT_TRUE(machine.RunUntil([] { return bool{Shows("Update successfully!")}; }));
  EXPECT_EQ(driver.calls, "checkflash");
  ASSERT_TRUE(machine.RunUntilReset(5000));
  EXPECT_EQ(machine.reset_type(), EfiResetCold);
}

TEST_F(PexoFlash, TheCheckLeavesThePointerWhereItWas) {
  const auto cursor = [] {
    const gui::CLayer& layer = gui::GetRootView().GetCursorLayer();
    return std::pair{layer.GetX(), layer.GetY()};
  };
  ASSERT_TRUE(Open());
  // Untouched since setup began, and then moved once.
  for (const auto& [x, y] : {cursor(), std::pair{300, 200}}) {
    // The pointer is moved only when it is elsewhere, so the first pass really tests one that was
    // never touched.
    if (cursor() != std::pair{x, y}) machine.MovePointer(x, y);
    ASSERT_EQ(cursor(), (std::pair{x, y}));
    Choose(GoodCapsule());
    ASSERT_TRUE(Shows("Do you really want to update BIOS?"));
    EXPECT_EQ(cursor(), (std::pair{x, y}));
    // Declining brings back the file list, from which the second pass can choose again.
    machine.Press(SCAN_ESC);
    ASSERT_FALSE(Shows("Do you really want to update BIOS?"));
  }
}

TEST_F(PexoFlash, TheDriveListFollowsSticksThatComeAndGo) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows("fs1:\\ [64 MB]"));
  ASSERT_TRUE(Shows("BIOS.CAP"));
  std::next(machine.file_systems().begin())->Unplug();
  machine.RunFor(1500);
  EXPECT_FALSE(Shows("fs1:\\ [64 MB]"));
  // The new stick takes over the name fs1 that the unplugged one left free.
  machine.AddFileSystem(host::UsbPath(7)).Write(u"\\NEW.CAP", Bytes(1));
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("fs1:\\ [64 MB]"));
  EXPECT_TRUE(Shows("BIOS.CAP"));

  // The volume that is shown goes: the page turns to the first one that is left.
  stick.Unplug();
  // Names follow the order of what is left: with the first stick gone, the one holding NEW.CAP
  // turns from fs1 into fs0.
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("NEW.CAP"));
  EXPECT_TRUE(Shows("File Path: fs0:\\"));
  EXPECT_FALSE(Shows("fs1:\\ [64 MB]"));
}

// A pulled stick whose handle stays tells nothing of it until a read from it fails.
TEST_F(PexoFlash, AStickThatStoppedAnsweringIsDroppedOnceAReadFails) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows("fs1:\\ [64 MB]"));
  // The handle stays, so the timed look at the drives finds nothing changed and the file is still
  // listed. The failed read below is what drops the stick.
  stick.media.MediaPresent = false;
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("BIOS.CAP"));
  machine.Press({host::kEnter, host::kEnter});
  EXPECT_TRUE(Shows("Reading failed!"));
  machine.Press(host::kEnter);
  EXPECT_FALSE(Shows("fs1:\\ [64 MB]"));
  EXPECT_FALSE(Shows("BIOS.CAP"));
  EXPECT_TRUE(Shows("<DIR>")) << "the root of the stick that is left";
}

TEST_F(PexoFlash, APageOpenedWithoutVolumesOffersAStickPluggedLater) {
  // Everything is unplugged before setup starts, so the page is built with an empty drive list.
  for (host::FileSystem& volume : machine.file_systems()) volume.Unplug();
  ASSERT_TRUE(EnterSetup() && GoToTab("Tool") && Activate("Pexo Flash Utility"));
  machine.Press({host::kEnter, host::kEnter});
  ASSERT_TRUE(Shows("Storage Device(s)"));
  EXPECT_FALSE(Shows("MB]"));

  machine.AddFileSystem(host::UsbPath(7)).Write(u"\\NEW.CAP", Bytes(1));
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("fs0:\\ [64 MB]"));
  EXPECT_TRUE(Shows("NEW.CAP"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Do you want to read this file?"));
  machine.Press(SCAN_ESC);

  machine.file_systems().back().Unplug();
  machine.RunFor(1500);
  EXPECT_FALSE(Shows("MB]"));
  EXPECT_FALSE(Shows("NEW.CAP"));
  // With the list empty again the page must still take keys: Escape brings up the question about
  // leaving.
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Do you want to leave Pexo Flash?"));
}

TEST_F(PexoFlash, ARequestMadeWithRuntimeAccessOpensTheUtilityOnce) {
  // As an operating system would make it, which the utility cannot simply overwrite.
  machine.variables().Set(frontend::kEnterPexoUpdate, platform::kStoredRuntimeVariable,
                          BytesOf(uint8_t{1}));
  ASSERT_TRUE(EnterSetup());
  EXPECT_TRUE(Shows("Please select the BIOS update method."));
  const auto* request = machine.variables().Find(frontend::kEnterPexoUpdate);
  ASSERT_NE(request, nullptr);
  // The stored attributes have lost runtime access. UEFI does not let a write change the
  // attributes of an existing variable, so the request had to be deleted before it was written
  // anew with 0.
  EXPECT_EQ(request->attributes, platform::kStoredVariable);
  EXPECT_EQ(request->data, Bytes{0});

  machine.Restart();
  // The request is spent, so this start is expected to get as far as a launch instead of stopping
  // in the utility.
  EXPECT_TRUE(machine.RunUntil([this] { return !launches.empty(); })) << "no setup this time";
}

// A variable with authenticated writes cannot be cleared without its signer. Obeying it would open
// the utility at each start, so it is ignored.
TEST_F(PexoFlash, ARequestThatOnlyItsSignerCouldClearOpensNothing) {
  machine.variables().Set(
      frontend::kEnterPexoUpdate,
      platform::kStoredRuntimeVariable | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS,
      BytesOf(uint8_t{1}));
  machine.Run();
  EXPECT_TRUE(machine.RunUntil([this] { return !launches.empty(); })) << "no setup";
  EXPECT_FALSE(Shows("Please select the BIOS update method."));
}

TEST_F(PexoFlash, OnlyAKeyPressedWhileTheFlashQuestionIsShownStartsTheFlash) {
  // The utility opens each volume for its list; a slow stick keeps it waiting, and it says so.
  bool looked = false;
  // A hit is kept: once the notice was seen, later openings do not look again and cannot undo it.
  stick.while_opening = [&] { looked = looked || Shows("Looking for storage devices..."); };
  ASSERT_TRUE(Open());
  stick.while_opening = nullptr;
  EXPECT_TRUE(looked);
  // Enter, typed while the capsule is read and checked, before the question is on the screen;
  // meanwhile the screen says what is being done.
  std::string noted;
  stick.while_transferring = [&] {
    if (Shows("Reading fs0:\\BIOS.CAP...")) noted += "read ";
    machine.keyboard().Queue(host::kEnter);
  };
  driver.while_checking = [&] {
    if (Shows("Checking the firmware image...")) noted += "check";
    machine.keyboard().Queue(host::kEnter);
  };
  Choose(GoodCapsule());
  // Gives the queued Enters time to take effect. If they were not discarded, one of them would
  // answer the flash question, and the log would read "checkflash" here.
  machine.RunFor(3000);
  stick.while_transferring = nullptr;
  EXPECT_EQ(noted, "read check");
  EXPECT_TRUE(Shows("Do you really want to update BIOS?"));
  EXPECT_EQ(driver.calls, "check") << "the flash began unasked";
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([] { return bool{Shows("Update successfully!")}; }));
  EXPECT_EQ(driver.calls, "checkflash");
}

TEST_F(PexoFlash, WhatIsDamagedForeignOrDeclinedNeverReachesTheFlash) {
  ASSERT_TRUE(Open());
  const Bytes good = GoodCapsule();
  Bytes noise(20'000);
  // The generator has its default seed, so the noise is the same in each run.
  std::generate(noise.begin(), noise.end(), std::minstd_rand());
  // The second file is a well-formed capsule, but its driver file holds eight zero bytes instead
  // of a PE32 section.
  for (const Bytes& file : {noise, CapsuleWith(Bytes(8))}) {
    Choose(file);
    ExpectRefusal("Selected file is not a UEFI BIOS!");
  }
  // The same good file is now refused for what happens to its driver: first the image cannot be
  // loaded, then its entry point returns an error.
  machine.calls().Fail(host::Call::LoadImage, EFI_SECURITY_VIOLATION);
  Choose(good);
  ExpectRefusal("Selected file is not a UEFI BIOS!");
  driver.start_status = EFI_ABORTED;
  Choose(good);
  ExpectRefusal("Selected file is not a UEFI BIOS!");
  driver.start_status = EFI_SUCCESS;
  // An empty file counts as a failed read, not as a foreign image.
  Choose({});
  ExpectRefusal("Reading failed!");

  Bytes cut_short = WithCapsuleHeader(ByteSpan(good).subspan(4096));
  // The volumes are those of the good capsule and just one header byte differs. This is refused
  // with the other message, and the empty log shows that the driver was not asked to check it.
  cut_short[26] = 1;
  Choose(cut_short);
  ExpectRefusal("Selected file is not a proper BIOS!");
  EXPECT_EQ(driver.calls, "");
  driver.suits = false;
  Choose(good);
  ExpectRefusal("Selected file is not a proper BIOS!");

  driver.suits = true;
  Choose(good);
  ASSERT_TRUE(ClickText("No"));
  // One check comes from the driver that found the image unsuitable and one from the question
  // answered with No. Neither led to a flash.
  EXPECT_EQ(driver.calls, "checkcheck");
  EXPECT_EQ(utilities::RunningFirmware().version, "0104");
  machine.Press({SCAN_ESC, host::kEnter});
  EXPECT_EQ(FocusedPrompt(), "Pexo Flash Utility");
}

TEST_F(PexoFlash, TheVendorHeaderIsSkippedOnlyWhenItTellsTheFilesSize) {
  machine.LoadDrivers();
  machine.handles().Install(&decompressor);
  Bytes capsule = GoodCapsule();
  auto& header = *reinterpret_cast<FirmwareCapsuleHeader*>(capsule.data());
  // The volume starts at 4096, so the offset now points 64 bytes into it, at 4160, past the start
  // of its header. A search from there cannot find the volume.
  header.image_offset += 64;  // Into the volume.
  // The stated size is now one byte less than the file, so the header is not believed and its
  // wrong offset does no harm. With the size restored, the offset counts and the search finds
  // nothing.
  header.capsule_size -= 1;
  EXPECT_TRUE(utilities::LoadCapsuleFlashDriver(capsule)) << "searched from the first byte";
  header.capsule_size += 1;
  EXPECT_FALSE(utilities::LoadCapsuleFlashDriver(capsule)) << "searched behind the header";
}

TEST_F(PexoFlash, AFailedFlashGivesItsReasonAndTheKeyboardBack) {
  ASSERT_TRUE(Open());
  SetupVariable setup = StoredSetup();
  setup.tpm_firmware_selected = 1;
  // Stored after the page was opened, so the warning has to follow the variable as it stands when
  // the key is pressed.
  machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                          BytesOf(setup));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("BitLocker recovery key"));
  driver.writes = false;
  Choose(GoodCapsule());
  machine.Press(host::kEnter);
  machine.RunFor(10'000);
  // Closing this message with Enter also shows that the keyboard works again after the flash.
  ExpectRefusal("Worn out.");
  EXPECT_FALSE(machine.DidReset());
}

TEST_F(PexoFlash, TheBoardTakesTheSampleCapsuleButNoChangedBitOfIt) {
  machine.LoadDrivers();
  machine.handles().Install(&decompressor);
  const Bytes sample = ReadWholeFile(BuildPath("firmware/sample.CAP"));
  EXPECT_TRUE(utilities::FindCapsuleFileSection(sample, Protocol::kDriverFile, EFI_SECTION_PE32));
  constexpr size_t kVersionField = 68;
  // One bit is flipped near the start, in the middle and in the last byte, so a check that covered
  // just a part of the file would let one of them pass.
  for (const size_t offset : {kVersionField, sample.size() / 2, sample.size() - 1}) {
    Bytes changed = sample;
    changed[offset] ^= 1;
    EXPECT_FALSE(utilities::CheckCapsuleForBoard(changed)) << offset;
  }
  EXPECT_EQ(board::VersionText(board::InstalledFirmware()), "0104");
  EXPECT_EQ(utilities::CheckCapsuleForBoard(sample)->version, "0105");
}

TEST_F(PexoFlash, ADeepFolderKeepsTheEndOfItsPathOnOneLineAndATooDeepOneSaysSo) {
  // Seven folders make 237 characters of path, and an eighth more than FAT opens; tools that
  // write the stick from outside make such folders all the same.
  std::vector<std::u16string> folders;
  for (char16_t level = u'1'; level <= u'8'; ++level) {
    // Each name has 33 characters. Eight of them with 7 separators make 271, and seven with 6 make
    // the 237 named above.
    folders.push_back(u"Level0" + std::u16string(1, level) + u"_a_rather_long_folder_name");
  }
  std::u16string deepest;
  for (const std::u16string& folder : folders) deepest += u'\\' + folder;
  stick.Write(u"\\BIOS.CAP", Bytes(1));  // First, so that End leads to a folder on every level.
  stick.Write(deepest + u"\\DEEP.CAP", Bytes(1));
  ASSERT_TRUE(Open());

  constexpr std::u16string_view kLabel = u"File Path: ";
  // Laying its text out is what a text view does before it draws.
  const auto path_line = [&] {
    return const_cast<gui::CTextView*>(FindTextStarting(gui::GetRootView().GetLayer(), kLabel));
  };
  std::u16string path = u"fs0:\\";
  bool shortened = false;
  // Stops one short of the end: seven folders are opened here, and the eighth is kept for the
  // failure below.
  for (size_t level = 0; level + 1 < folders.size(); ++level) {
    machine.Press({SCAN_END, host::kEnter});
    path += folders[level] + u'\\';
    gui::CTextView* line = path_line();
    ASSERT_NE(line, nullptr);
    const std::u16string shown = line->GetText().substr(kLabel.size());
    EXPECT_EQ(line->GetTextBox().CountLines(), 1U) << Utf8(shown);
    EXPECT_LE(line->GetTextBox().GetTextWidth(), line->GetLayer().GetWidth()) << Utf8(shown);
    // A path that fits is shown whole. A longer one becomes "..." and the end of the path, and the
    // lower bound on its length keeps the cut from taking far more than needed.
    if (shown != path) {
      ASSERT_TRUE(shown.starts_with(u"...")) << Utf8(shown);
      EXPECT_TRUE(path.ends_with(shown.substr(3))) << Utf8(shown);
      EXPECT_GT(shown.size(), 60U) << "the line holds more than that";
      shortened = true;
    }
  }
  EXPECT_TRUE(shortened);
  const std::u16string shown_deepest = path_line()->GetText();

  // The folder that cannot be opened stays chosen in the listing.
  machine.Press({SCAN_END, host::kEnter});
  EXPECT_TRUE(Shows("Reading failed!"));
  machine.Press(host::kEnter);
  EXPECT_FALSE(Shows("Reading failed!"));
  EXPECT_EQ(path_line()->GetText(), shown_deepest);
  const frontend::LayoutNode* files = frontend::FocusedNode();
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->WidgetAs<gui::COptionList>()->GetHighlightedIndex(), 1U) << "the deepest folder";
  // The first entry leads to the parent, here from the seventh folder back to the sixth, which has
  // index 5.
  machine.Press({SCAN_HOME, host::kEnter});
  EXPECT_TRUE(path_line()->GetText().ends_with(folders[5] + u'\\'));
}

}  // namespace
