/*
 * Drives the setup's overclocking profile page with key presses against simulated USB sticks, and
 * checks what reaches the screen, the sticks and the board's working settings. A typical test
 * saves a profile through the page, edits its bytes, writes them back to the first stick and loads
 * them again. The helpers start from an open profile page, and most leave their last message on
 * the screen for the test to read. Time moves only as the simulated machine runs, so a test that
 * waits for the page to notice something runs it explicitly.
 */
#include <cstddef>
#include <optional>

#include "base/byte_reader.h"
#include "base/services.h"
#include "board/forms/working_copy.h"
#include "boot/security/passwords.h"
#include "engine/variables/variable_cache.h"
#include "frontend/tree/shown_page.h"
#include "generated/forms/mainboard.h"
#include "gui/widgets/option_list.h"
#include "protocols/coolix_variables.h"
#include "tests/support/setup_fixture.h"

namespace {

namespace mainboard = forms::mainboard;

// Where the board's profile keeps each store: behind a header whose last field is the CRC-32 of
// all that follows it.
constexpr size_t kChecksumField = 12;
// The checksum field takes bytes 12 to 15, so the first store starts at 16, which is also where
// the checksummed range begins.
constexpr size_t kTweaker = 16;
// The stores lie one after another, so an offset is the sum of the sizes before it. A store added
// or resized in the profile moves all later offsets, and an edit would then land in the wrong
// field.
constexpr size_t kProcessor = kTweaker + sizeof(mainboard::Tweaker) + sizeof(mainboard::Timing);
constexpr size_t kCoolix = kProcessor + sizeof(mainboard::Processor) + 16;

// The profile with these bytes put in, and its checksum made right again, as an editor would.
Bytes Edited(Bytes profile, std::initializer_list<std::pair<size_t, Bytes>> edits) {
  // Edits overwrite bytes in place and do not change the size. An offset must leave room for its
  // bytes, since nothing here checks it.
  for (const auto& [offset, bytes] : edits) std::ranges::copy(bytes, profile.begin() + offset);
  uint32_t crc = 0;
  // The range starts behind the header, so writing the result into the header afterwards does not
  // make it stale. The edits have to come first, or the checksum would describe the old bytes.
  Boot().CalculateCrc32(profile.data() + kTweaker, profile.size() - kTweaker, &crc);
  std::ranges::copy(BytesOf(crc), profile.begin() + kChecksumField);
  return profile;
}

// The type of the value decides how many bytes are replaced, which is why callers spell it out:
// uint8_t{250} changes one byte, uint16_t{2500} the two bytes C4 09. A plain int would overwrite
// the neighbouring fields as well.
template <typename T>
std::pair<size_t, Bytes> At(size_t store, size_t field, const T& value) {
  return {store + field, Copy(BytesOf(value))};
}

// Joins the three stores that the tests edit into one run of bytes, so that a single comparison
// shows whether a refused load changed anything in them.
Bytes WorkingStores() {
  Bytes stores;
  for (const ByteSpan store : {BytesOf(*board::WorkingCopy<mainboard::Tweaker>()),
                               BytesOf(*board::WorkingCopy<mainboard::Processor>()),
                               BytesOf(*board::WorkingCopy<CoolixVariable>())}) {
    stores.insert(stores.end(), store.begin(), store.end());
  }
  return stores;
}

class OcProfile : public tests::SetupTest {
 protected:
  bool Open() { return GoToTab("Tool") && Activate("Overclocking Profile"); }

  // Opens the name prompt with the given key, types the name and confirms it. The message that
  // follows stays up, so the caller reads it and then presses Enter before sending other keys.
  void Save(std::u16string_view name, host::Key key = SCAN_F2) {
    machine.Press(key);
    machine.Type(name);
    machine.Press(host::kEnter);
  }

  // The bytes of a first profile, saved on the profile page of a setup just entered.
  std::optional<Bytes> SaveFirstProfile() {
    // Nothing is returned when the setup or the page does not open, nor when the file is missing
    // on the stick, so callers assert the result before they use it.
    if (!EnterSetup() || !Open()) return std::nullopt;
    Save(u"oc1");
    machine.Press(host::kEnter);
    return stick.Read(u"\\oc1.CMO");
  }

  // The last entry of the folder.
  void LoadLastFile() { machine.Press({SCAN_END, host::kEnter, host::kEnter}); }

  // The first volume, which the page shows as fs0: while it is plugged in.
  host::FileSystem& stick = machine.file_systems().front();
};

TEST_F(OcProfile, ASavedProfileBringsChangedSettingsBack) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(Open());
  Save(u"oc1");
  EXPECT_TRUE(Shows("BIOS settings saved: fs0:\\oc1.CMO"));
  machine.Press(host::kEnter);
  SavePicture("profile");
  // Esc twice leaves the profile page open, while Esc followed by Enter closes it and puts the
  // focus back on the entry that led there.
  machine.Press({SCAN_ESC, SCAN_ESC});
  ASSERT_TRUE(Shows("KESTO OC Profile"));
  machine.Press({SCAN_ESC, host::kEnter});
  EXPECT_EQ(FocusedPrompt(), "Overclocking Profile");

  ASSERT_TRUE(GoToTab("Tweaker"));
  const std::string before = ValueOf("Memory Frequency");
  ASSERT_TRUE(Choose("Memory Frequency", "DDR4-2666"));
  // Without a real change here, the final comparison would hold even if the load did nothing.
  ASSERT_NE(ValueOf("Memory Frequency"), before);
  ASSERT_TRUE(Open());
  LoadLastFile();
  EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
  machine.Press({host::kEnter, SCAN_ESC, host::kEnter});
  ASSERT_TRUE(GoToTab("Tweaker"));
  EXPECT_EQ(ValueOf("Memory Frequency"), before);
}

TEST_F(OcProfile, WhileAProfileIsWrittenOrReadTheScreenSaysSoAndKeysAnswerNothing) {
  ASSERT_TRUE(EnterSetup());
  bool looked = false;
  // The search for sticks may open files several times. Keeping an earlier true stops a later
  // opening, when the text is gone, from wiping it out.
  stick.while_opening = [&] { looked = looked || Shows("Looking for storage devices..."); };
  ASSERT_TRUE(Open());
  stick.while_opening = nullptr;
  EXPECT_TRUE(looked);
  std::string noted;
  stick.while_transferring = [&] {
    if (Shows("Saving to fs0:\\oc1.CMO...")) noted += "save ";
    if (Shows("Reading fs0:\\oc1.CMO...")) noted += "read ";
    // An Enter is queued during each transfer. If the page kept one, it would dismiss the result
    // message before the checks below could see it.
    machine.keyboard().Queue(host::kEnter);
  };
  Save(u"oc1");
  EXPECT_TRUE(Shows("BIOS settings saved: fs0:\\oc1.CMO"));
  machine.Press(host::kEnter);
  LoadLastFile();
  EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
  // The hook refers to a local string, and the machine outlives this test body, so the hook is
  // taken out before the string goes.
  stick.while_transferring = nullptr;
  // A file may move in several transfers, giving for example "save save read ", so the checks fix
  // the order of the notes and not their number.
  EXPECT_TRUE(noted.starts_with("save ")) << noted;
  EXPECT_TRUE(noted.ends_with("read ")) << noted;
}

TEST_F(OcProfile, RefusalsAreExplainedAndKeepTheOldFile) {
  const std::optional<Bytes> first = SaveFirstProfile();
  ASSERT_TRUE(first);
  const Bytes saved = *first;

  // Byte 4 lies in the header, outside the checksummed range, so flipping a bit there leaves the
  // checksum right and the platform check has to refuse the file. The last byte lies inside the
  // range, so the same flip breaks the checksum.
  constexpr size_t kBoardField = 4;
  const std::pair<size_t, const char*> flaws[] = {{kBoardField, "(File is not for this platform)"},
                                                  {saved.size() - 1, "(File has been damaged)"}};
  for (const auto& [offset, message] : flaws) {
    Bytes flawed = saved;
    flawed[offset] ^= 1;
    stick.Write(u"\\oc1.CMO", flawed);
    LoadLastFile();
    EXPECT_TRUE(Shows(message));
    machine.Press(host::kEnter);
  }

  // The count is taken before the bad name, the empty name and the failed allocation, and compared
  // after them: all three must end before a file is opened.
  const size_t opened = machine.calls().Count(host::Call::OpenFile);
  Save(u"EFI\\x");
  EXPECT_TRUE(Shows("A file name cannot contain"));
  machine.Press(host::kEnter);
  Save(u"");
  // The board's callback cannot get the memory for its profile.
  machine.Press(SCAN_F2);
  // The name is typed while memory is still available, so the failure meets just the Enter that
  // starts the save. Allocation is restored before the screen is checked.
  machine.Type(u"oc1");
  machine.calls().FailAlways(host::Call::AllocatePool, EFI_OUT_OF_RESOURCES);
  machine.Press(host::kEnter);
  machine.calls().Restore(host::Call::AllocatePool);
  EXPECT_NE(frontend::ShownPage(), frontend::MainPage());
  EXPECT_EQ(machine.calls().Count(host::Call::OpenFile), opened);
  machine.Press(host::kEnter);

  stick.Unplug();
  LoadLastFile();
  EXPECT_TRUE(Shows("O.C. Profile failed to read the profile."));
}

// Edited gives each case a correct checksum, so a refusal comes from the value itself and not from
// damage. The case that loads stands last because it changes the working stores: placed earlier,
// it would make the later comparisons with the first state fail.
TEST_F(OcProfile, AnEditedProfileLoadsOnlyWhatItsQuestionsAllow) {
  const std::optional<Bytes> first = SaveFirstProfile();
  ASSERT_TRUE(first);
  using T = mainboard::Tweaker;
  // Shortens an edit of the Tweaker store; cases for other stores call At with their own base.
  const auto tweaker = [](size_t field, auto value) { return At(kTweaker, field, value); };
  constexpr uint8_t kManual = 1;
  struct Case {
    const char* what;
    Bytes profile;
    const char* refused_by;  // Null for a profile that loads.
  };
  // Several refused values sit just beside an accepted one in the last case: a thermal offset of
  // -21 against -20, and 475 kHz against 500.
  const Case cases[] = {
      {"a base clock above its maximum",
       Edited(*first, {tweaker(offsetof(T, mode), kManual),
                       tweaker(offsetof(T, base_clock), uint8_t{250})}),
       "Base Clock (MHz)"},
      {"a voltage that no option offers",
       Edited(*first, {tweaker(offsetof(T, dram_voltage), uint16_t{2500})}), "DRAM Voltage"},
      {"a voltage between two options",
       Edited(*first, {tweaker(offsetof(T, core_voltage), uint16_t{1210})}),
       "CPU Core Voltage Override"},
      {"a choice past the last option", Edited(*first, {tweaker(offsetof(T, mode), uint8_t{3})}),
       "Overclock Tuner"},
      {"a frequency between two of its steps",
       Edited(*first, {tweaker(offsetof(T, core_khz), uint16_t{475})}),
       "CPU Fixed Frequency (kHz)"},
      {"a signed number below its minimum",
       Edited(*first, {tweaker(offsetof(T, thermal_offset), int8_t{-21})}), "Thermal Limit Offset"},
      {"a checkbox that is neither on nor off",
       Edited(*first, {At(kProcessor, offsetof(mainboard::Processor, l1_prefetch), uint8_t{2})}),
       "L1 Stream Prefetcher"},
      {"a fan curve point above its maximum",
       Edited(*first, {At(kCoolix, offsetof(CoolixVariable, cpu.upper_temperature), uint8_t{76})}),
       "Upper Temperature (°C)"},
      {"values at the edges of their questions",
       Edited(*first,
              {tweaker(offsetof(T, mode), kManual), tweaker(offsetof(T, base_clock), uint8_t{118}),
               tweaker(offsetof(T, dram_voltage), uint16_t{1550}),
               tweaker(offsetof(T, core_khz), uint16_t{500}),
               tweaker(offsetof(T, thermal_offset), int8_t{-20})}),
       nullptr},
  };
  const Bytes before = WorkingStores();
  for (const Case& c : cases) {
    stick.Write(u"\\oc1.CMO", c.profile);
    LoadLastFile();
    if (c.refused_by == nullptr) {
      EXPECT_TRUE(Shows("BIOS settings loaded successfully!")) << c.what;
    } else {
      EXPECT_TRUE(Shows("O.C. Profile failed to load the profile.")) << c.what;
      // The message has to name the question that refused, so a file turned down for some other
      // reason does not pass.
      EXPECT_TRUE(Shows(std::string("(") + c.refused_by +
                        ": the file holds a value that this setting does not allow)"))
          << c.what;
      // A load is all or nothing. In the first case the mode is a valid choice and the base clock
      // is not, yet the mode must not be applied either.
      EXPECT_EQ(WorkingStores(), before) << c.what << ": nothing of it is applied";
    }
    machine.Press(host::kEnter);
  }
  const T& loaded = *board::WorkingCopy<T>();
  EXPECT_TRUE(loaded.mode == kManual && loaded.base_clock == 118 && loaded.dram_voltage == 1550 &&
              loaded.core_khz == 500 && loaded.thermal_offset == -20);
}

TEST_F(OcProfile, BytesThatNoQuestionOwnsAndLockedAnswersStayAsTheyWere) {
  const std::optional<Bytes> first = SaveFirstProfile();
  ASSERT_TRUE(first);
  using T = mainboard::Tweaker;
  const auto tweaker = [](size_t field, auto value) { return At(kTweaker, field, value); };
  // The file carries a byte that belongs to no question next to a normal answer. The frequency
  // arriving proves that the load took place, so the reserved byte staying 0 means that it was
  // left out.
  stick.Write(u"\\oc1.CMO",
              Edited(*first, {tweaker(offsetof(T, reserved7), uint8_t{0x5A}),
                              tweaker(offsetof(T, memory_frequency), uint16_t{2666})}));
  LoadLastFile();
  EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
  machine.Press(host::kEnter);
  EXPECT_EQ(board::WorkingCopy<T>()->reserved7[0], 0);
  EXPECT_EQ(board::WorkingCopy<T>()->memory_frequency, 2666);

  // With the user's rights the Tweaker's questions are greyed out, and keep their answers.
  ASSERT_EQ(boot::SetSystemAccess(engine::AccessLevel::User), EFI_SUCCESS);
  // The access level is read through a cache, which must be refreshed after the variable changes,
  // or the page would go on with the earlier rights.
  engine::RefreshCachedVariable(engine::EngineVariable::SystemAccess);
  stick.Write(u"\\oc1.CMO",
              Edited(*first, {tweaker(offsetof(T, memory_frequency), uint16_t{3200})}));
  LoadLastFile();
  EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
  machine.Press(host::kEnter);
  // The load reports success although the file asks for 3200: a greyed-out question is passed
  // over, not refused, and keeps the 2666 of the first load.
  EXPECT_EQ(board::WorkingCopy<T>()->memory_frequency, 2666);
}

TEST_F(OcProfile, ControlF2WritesTheSettingsAsText) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Boot"));
  // This choice also hides another question, which the text must then leave out.
  ASSERT_TRUE(Choose("Fast Boot", "Disabled"));
  ASSERT_TRUE(Open());
  Save(u"oc1", host::Key(SCAN_F2).With(EFI_RIGHT_CONTROL_PRESSED));
  // The file is read as 16-bit characters. A missing file becomes an empty text, so the checks
  // below fail instead of the test crashing.
  const auto characters = ReadArray<char16_t>(stick.Read(u"\\oc1_setting.txt").value_or(Bytes()));
  const std::u16string text(characters.begin(), characters.end());
  // The text opens with a byte order mark and the time. The seconds are left open because the
  // machine's clock runs on during the test.
  EXPECT_TRUE(text.starts_with(u"\uFEFF[2024/03/15 12:00:"));
  EXPECT_TRUE(text.ends_with(u"]\r\n"));
  // The search includes the end of the previous line, so it finds the prompt only at the start of
  // a line.
  EXPECT_NE(text.find(u"]\r\nFast Boot [Disabled]\r\n"), text.npos);
  EXPECT_EQ(text.find(u"Next Boot After Power Loss"), text.npos) << "hidden by that choice";
  EXPECT_EQ(text.find(u'\x1b'), text.npos);
}

TEST_F(OcProfile, AStickThatCannotTakeTheFileSaysWhyAndKeepsTheOldProfile) {
  const std::optional<Bytes> first = SaveFirstProfile();
  ASSERT_TRUE(first);
  const Bytes saved = *first;

  // Saves under the name that already exists, expects the given reason, and then compares the
  // stick with the first profile byte for byte.
  const auto expect_refused = [&](const char* reason, host::Key key) {
    Save(u"oc1", key);
    EXPECT_TRUE(Shows("O.C. Profile failed to save the profile.")) << reason;
    EXPECT_TRUE(Shows(reason));
    machine.Press(host::kEnter);
    EXPECT_EQ(stick.Read(u"\\oc1.CMO"), saved) << reason;
  };
  for (const host::Key key :
       {host::Key(SCAN_F2), host::Key(SCAN_F2).With(EFI_LEFT_CONTROL_PRESSED)}) {
    {
      // Eight bytes more than the old profile leave no room for a second one beside it, so a save
      // that cleared the old file first would be caught here.
      const ScopedValue full(stick.capacity, saved.size() + 8);
      expect_refused("USB flash drive is out of resources.", key);
    }
    {
      const ScopedValue read_only(stick.media.ReadOnly, true);
      expect_refused("The USB flash drive or the file is write-protected.", key);
    }
  }
  EXPECT_FALSE(stick.Read(u"\\oc1_setting.txt"));
  stick.Unplug();
  Save(u"oc1");
  EXPECT_TRUE(Shows("The USB flash drive has been removed."));
}

TEST_F(OcProfile, ThePageFollowsSticksThatComeAndGo) {
  host::FileSystem& second = *std::next(machine.file_systems().begin());
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows("fs1:\\"));
  second.Unplug();
  // The page notices a change of sticks as time passes, so the machine has to run before the
  // screen is checked.
  machine.RunFor(1500);
  EXPECT_FALSE(Shows("fs1:\\"));
  // The stick that is shown goes, and no other is there.
  stick.Unplug();
  machine.RunFor(1500);
  EXPECT_FALSE(Shows("fs0:\\"));
  EXPECT_FALSE(Shows("Reading failed!"));
  // Nothing can be saved, and nothing reaches another volume.
  Save(u"p");
  machine.Press(host::kEnter);
  // Each volume is looked at, not just the sticks, as a save without a target must not fall back
  // to another one.
  for (host::FileSystem& volume : machine.file_systems()) EXPECT_FALSE(volume.Read(u"\\p.CMO"));

  host::FileSystem& plugged = machine.AddFileSystem(host::UsbPath(7));
  plugged.Write(u"\\new.CMO", Bytes(1));
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("new.CMO"));
  // A second arrival must not turn the page away from the folder that it shows. The earlier
  // reference stays in use after this call, so adding a volume must not move the others.
  host::FileSystem& another = machine.AddFileSystem(host::UsbPath(8));
  machine.RunFor(1500);
  EXPECT_TRUE(Shows("fs1:\\"));
  EXPECT_TRUE(Shows("new.CMO"));

  // The page turns to the stick that is left, under its new name.
  plugged.Unplug();
  machine.RunFor(1500);
  EXPECT_FALSE(Shows("new.CMO"));
  EXPECT_FALSE(Shows("fs1:\\"));
  Save(u"p");
  EXPECT_TRUE(Shows("BIOS settings saved: fs0:\\p.CMO"));
  // The message names fs0:, a name that another stick had before, so the file itself is looked up
  // on the stick that is left.
  EXPECT_TRUE(another.Read(u"\\p.CMO"));
}

// A pulled stick whose handle the platform keeps answers nothing, and its handle tells nothing of
// that: once a load or a save on it fails, the page no longer offers it.
TEST_F(OcProfile, AStickThatStoppedAnsweringIsDroppedOnceSomethingOnItFails) {
  host::FileSystem& second = *std::next(machine.file_systems().begin());
  stick.Write(u"\\oc0.CMO", Bytes(1));
  second.Write(u"\\other.CMO", Bytes(1));
  for (const bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "a save" : "a load");
    // The previous round left the medium absent, so it is put back before the setup is entered
    // again.
    stick.media.MediaPresent = true;
    ASSERT_TRUE(EnterSetup());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Shows("fs1:\\"));
    stick.media.MediaPresent = false;
    machine.RunFor(1500);
    EXPECT_TRUE(Shows("oc0.CMO")) << "the handles alone tell nothing";
    if (saving) {
      Save(u"p");
      EXPECT_TRUE(Shows("failed to save the profile"));
    } else {
      LoadLastFile();
      EXPECT_TRUE(Shows("failed to read the profile"));
    }
    machine.Press(host::kEnter);
    EXPECT_FALSE(Shows("fs1:\\"));
    EXPECT_FALSE(Shows("oc0.CMO"));
    EXPECT_TRUE(Shows("other.CMO"));
    Save(u"p");
    EXPECT_TRUE(Shows("BIOS settings saved: fs0:\\p.CMO"));
    machine.Press({host::kEnter, SCAN_ESC, host::kEnter});
    EXPECT_TRUE(second.Read(u"\\p.CMO"));
    // Removed so that the next round has to write the file itself, and cannot pass on the one from
    // this round.
    second.Remove(u"\\p.CMO");
  }
}

TEST_F(OcProfile, AFolderThatCannotBeOpenedSaysSoAndStaysChosen) {
  stick.Write(u"\\oc0.CMO", Bytes(1));
  stick.Write(u"\\OC\\oc1.CMO", Bytes(1));
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(Open());
  // Opening fails just for these keys. End moves to the last row, the folder OC, and Enter tries
  // to enter it.
  machine.calls().FailAlways(host::Call::OpenFile, EFI_DEVICE_ERROR);
  machine.Press({SCAN_END, host::kEnter});
  machine.calls().Restore(host::Call::OpenFile);
  EXPECT_TRUE(Shows("Reading failed!"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("File Path: fs0:\\"));
  const frontend::LayoutNode* files = frontend::FocusedNode();
  ASSERT_NE(files, nullptr);
  const auto* list = files->WidgetAs<gui::COptionList>();
  EXPECT_EQ(list->GetHighlightedIndex() + 1, list->GetRowCount()) << "the last row, OC";
  // The same row opens now without moving first, so the failure lost neither the list nor the
  // highlight.
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("File Path: fs0:\\OC\\"));
}

// Opened, but its entries cannot be read: it is not taken for an empty folder.
TEST_F(OcProfile, AFolderWhoseEntriesCannotBeReadSaysSo) {
  stick.Write(u"\\oc0.CMO", Bytes(1));
  stick.Write(u"\\OC\\oc1.CMO", Bytes(1));
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(Open());
  // Opening still works here and reading fails, which separates this case from a folder that
  // cannot be opened.
  machine.calls().FailAlways(host::Call::ReadFile, EFI_DEVICE_ERROR);
  machine.Press({SCAN_END, host::kEnter});
  machine.calls().Restore(host::Call::ReadFile);
  EXPECT_TRUE(Shows("Reading failed!"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("File Path: fs0:\\"));
  // The root's path is also the beginning of the folder's path, so the check above would pass
  // inside OC too; this one tells them apart.
  EXPECT_FALSE(Shows("File Path: fs0:\\OC\\"));
}

}  // namespace
