#include <functional>

#include "base/byte_reader.h"
#include "engine/storage/config_strings.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/session/resume_requests.h"
#include "generated/forms/boot_attempts.h"
#include "generated/forms/mainboard.h"
#include "platform/codecs/deflate.h"
#include "platform/text/strings.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/attempt_driver.h"
#include "tests/support/card_driver.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;

constexpr char kNoChanges[] = "You have not made any changes to the BIOS settings.";
constexpr char kFastBootLine[] = "Fast Boot [Enabled]->[Disabled]";
constexpr char kPowerLossLine[] = "Next Boot After Power Loss [Normal Boot]->[Fast Boot]";

class Review : public tests::SetupTest {
 protected:
  // The review's lines that begin so.
  static std::vector<std::string> LinesOf(const std::string& place) {
    std::vector<std::string> lines = VisibleTexts();
    std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(place); });
    return lines;
  }

  // Leaves setup without saving, runs `meanwhile` while the boot goes on, and is back in setup
  // once the boot has found nothing to start.
  bool LeaveAndComeBack(const std::function<void()>& meanwhile) {
    if (!GoToTab("Exit") || !Activate("Discard Changes & Exit")) return false;
    machine.Press(kEnter);
    if (!machine.RunUntil([] { return !IsInSetup(); })) return false;
    meanwhile();
    return WaitForSetup();
  }

  // The texts of BiosEventLog; empty without it.
  std::vector<std::u16string> EventLog() {
    std::vector<std::u16string> texts;
    const Bytes log = machine.variables().Get({u"BiosEventLog", frontend::kFrontEndVariableGuid});
    ByteReader in(log);
    while (Result<std::u16string> text = in.Ucs2String()) texts.push_back(std::move(*text));
    return texts;
  }
};

// Only what differs from the start of setup when "Ok" is chosen is logged, once.
TEST_F(Review, TheLogHoldsWhatTheSaveStoredAndTheFrameShowsIt) {
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
  ASSERT_TRUE(ClickText("Cancel"));

  ASSERT_TRUE(GoToTab("Boot") && Choose("Fast Boot", "Disabled"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kFastBootLine));
  EXPECT_FALSE(Shows(kNoChanges));
  machine.Press(SCAN_ESC);
  EXPECT_EQ(FocusedPrompt(), "Fast Boot");

  ASSERT_TRUE(Choose("Fast Boot", "Enabled"));
  ASSERT_TRUE(Choose("Next Boot After Power Loss", "Fast Boot"));
  // A save that fails says so, stays in setup with the changes, and logs nothing.
  machine.calls().FailAlways(host::Call::SetVariable, EFI_DEVICE_ERROR);
  machine.Press({SCAN_F10, kEnter});
  EXPECT_TRUE(Shows("Save Failed"));
  machine.Press(kEnter);
  ASSERT_TRUE(IsInSetup());
  EXPECT_EQ(ValueOf("Next Boot After Power Loss"), "Fast Boot");
  machine.calls().Restore(host::Call::SetVariable);
  EXPECT_TRUE(EventLog().empty());

  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kPowerLossLine));
  EXPECT_FALSE(Shows(kFastBootLine));
  const EFI_TIME saved_at{2025, 7, 4, 21, 43, 5, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
  ASSERT_EQ(machine.clock().SetTime(&saved_at), EFI_SUCCESS);
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 2U);
  EXPECT_EQ(log[0], u"[2025/07/04 21:43:05]") << "the time of the save";
  EXPECT_EQ(log[1], u"Next Boot After Power Loss [Normal Boot]->[Fast Boot]");

  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(ClickText("Last Modified"));
  EXPECT_TRUE(Shows("Last modified"));
  EXPECT_TRUE(Shows(kPowerLossLine));
  machine.Press(SCAN_F10);
  EXPECT_FALSE(Shows(kNoChanges));
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Hardware Monitor"));
  EXPECT_FALSE(Shows(kPowerLossLine));
}

// When a driver refuses its store, the rest of the save is stored all the same, and the log holds
// those changes; Ok then leaves the user in setup to hear of the refusal.
TEST_F(Review, ASaveThatADriverPartlyRefusedLogsWhatItStored) {
  tests::CardDriver card;
  card.route_status = EFI_UNSUPPORTED;
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && Fill("MTU", "9000"));
  ASSERT_TRUE(GoToTab("Boot") && Choose("Fast Boot", "Disabled"));
  const uint16_t moved[] = {9, 8, 7, 6, 5};
  frontend::SetFrontPageOrder(moved);
  ASSERT_TRUE(machine.variables().Get(frontend::kMarklistVariable).empty());
  machine.Press(SCAN_F10);
  ASSERT_TRUE(Shows(kFastBootLine));
  machine.Press(kEnter);
  EXPECT_TRUE(Shows("Save Failed"));
  EXPECT_TRUE(Shows("MTU"));
  machine.Press(kEnter);
  ASSERT_TRUE(IsInSetup());
  EXPECT_EQ(card.settings[u"Mtu"], u"05DC");
  EXPECT_EQ(StoredSetup().fast_boot, 0);
  EXPECT_EQ(machine.variables().Get(frontend::kFpLayoutOrder),
            Bytes({9, 0, 8, 0, 7, 0, 6, 0, 5, 0}));
  EXPECT_FALSE(machine.variables().Get(frontend::kMarklistVariable).empty()) << "the favourites";
  const std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 2U);
  EXPECT_EQ(log[1], u"Fast Boot [Enabled]->[Disabled]");

  // What was stored is no longer pending; what the driver refused still is.
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("MTU [1500]->[9000]"));
  EXPECT_FALSE(Shows(kFastBootLine));
}

struct CardSave {
  const char* name;
  EFI_STATUS route_status;
  const char16_t* stored_mtu;
  bool logged;
};

class CardReview : public Review, public testing::WithParamInterface<CardSave> {};

// Another driver's form is reviewed as the board's are; its change is logged once its driver has
// taken it.
TEST_P(CardReview, AChangeOnAnotherDriversFormIsListedAndLoggedWhenStored) {
  const CardSave& save = GetParam();
  tests::CardDriver card;
  card.route_status = save.route_status;
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges)) << "an unchanged card";
  ASSERT_TRUE(ClickText("Cancel"));

  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && Fill("MTU", "9000"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("MTU [1500]->[9000]"));
  EXPECT_FALSE(Shows("VLAN ["));
  machine.Press(kEnter);
  if (save.route_status == EFI_SUCCESS) {
    ASSERT_TRUE(machine.RunUntilReset());
  } else {
    EXPECT_TRUE(Shows("Save Failed"));
    machine.Press(kEnter);
    ASSERT_TRUE(IsInSetup());
  }
  EXPECT_EQ(card.settings[u"Mtu"], save.stored_mtu);
  const std::vector<std::u16string> log = EventLog();
  if (save.logged) {
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[1], u"MTU [1500]->[9000]");
  } else {
    EXPECT_TRUE(log.empty()) << "nothing was stored";
  }
}

constexpr CardSave kCardSaves[] = {
    {"Taken", EFI_SUCCESS, u"2328", true},
    {"Refused", EFI_UNSUPPORTED, u"05DC", false},
};
INSTANTIATE_TEST_SUITE_P(Card, CardReview, testing::ValuesIn(kCardSaves),
                         [](const auto& test) { return test.param.name; });

// The card's own reading, which a save reads back, is no change of the user's.
TEST_F(Review, AFieldThatAnotherDriverFillsInIsNoChange) {
  tests::CardDriver card;
  ASSERT_TRUE(EnterSetup());
  card.settings[u"Speed"] = u"2710";
  ASSERT_TRUE(GoToTab("Exit") && Activate("Save Changes") && Shows("Save configuration?"));
  machine.Press(kEnter);
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings"));
  ASSERT_EQ(ValueOf("Link Speed"), "10000");
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
}

// A 32-bit number would hide a change in the upper half.
TEST_F(Review, ANumberIsListedInFullAsItsFieldShowsIt) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Advanced") && Activate("PCI Express Configuration"));
  ASSERT_TRUE(Fill("64-bit Window Base", "900000000"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("64-bit Window Base [800000000]->[900000000]"));
}

// A setting that another driver never made cannot be read; it showed nothing, and once typed it
// is a change, whatever the language.
TEST_F(Review, ASettingThatAnotherDriverNeverMadeIsListedOnceTyped) {
  constexpr char kHostNameLine[] = "Host name []->[kesto]";
  tests::CardDriver card;
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && Fill("Host name", "kesto"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kHostNameLine));
  EXPECT_FALSE(Shows(kNoChanges));
  ASSERT_TRUE(ClickText("Cancel"));

  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kHostNameLine));
  EXPECT_FALSE(Shows("Sie haben keine BIOS-Einstellungen geändert."));
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_TRUE(engine::HexTextToWideString(card.settings[u"HostName"]).starts_with(u"kesto"));
  const std::vector<std::u16string> log = EventLog();
  EXPECT_NE(std::find(log.begin(), log.end(), u"Host name []->[kesto]"), log.end());
}

// Only whether there is a password is told, never the password.
TEST_F(Review, APendingPasswordIsListedWithoutItsValue) {
  const auto set_password = [&](std::vector<std::u16string> fields) {
    ASSERT_TRUE(GoToTab("Main") && Activate("Security") && Activate("User Password"));
    for (const std::u16string& text : fields) {
      machine.Type(text);
      machine.Press(u'\t');
    }
    ASSERT_TRUE(ClickText("Ok"));
    ASSERT_EQ(ValueOf("User Password"), "Installed");
  };
  const auto shows_password = [&] { return Shows("qwe") || Shows("rty"); };

  ASSERT_TRUE(EnterSetup());
  set_password({u"qwe", u"qwe"});
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("User Password [Not Installed]->[Installed]"));
  EXPECT_FALSE(shows_password());
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 2U);
  EXPECT_EQ(log[1], u"User Password [Not Installed]->[Installed]");

  // The user password is asked for before the keys of the start are.
  machine.Restart();
  ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
  machine.Type(u"qwe\r");
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  machine.Press(SCAN_DELETE);
  ASSERT_TRUE(WaitForSetup());
  set_password({u"qwe", u"rty", u"rty"});
  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Benutzerkennwort [Installiert]->[Installiert]"));
  EXPECT_FALSE(shows_password());
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  log = EventLog();
  EXPECT_NE(std::find(log.begin(), log.end(), u"Benutzerkennwort [Installiert]->[Installiert]"),
            log.end());
  for (const std::u16string& text : log) EXPECT_EQ(text.find(u"rty"), text.npos);
}

// A driver that fills in a new entry of its own gives the review's old values; only what the
// user typed differs from them, and the save stores both.
TEST_F(Review, WhatADriverFillsInForANewEntryIsNoChange) {
  tests::AttemptDriver attempts;
  ASSERT_TRUE(EnterSetup() && GoToTab("Advanced") && Activate("Boot Attempts"));
  ASSERT_TRUE(Activate("Add an Attempt"));
  ASSERT_EQ(ValueOf("Target Port"), "3260");
  ASSERT_TRUE(Fill("Attempt Name", "disk1"));
  // Followed again, the link hands the whole store back, the user's name in it.
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(Activate("Add an Attempt") && Fill("Connection Timeout", "2000"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Attempt Name []->[disk1]"));
  EXPECT_TRUE(Shows("Connection Timeout [1000]->[2000]"));
  EXPECT_FALSE(Shows("Target Port ["));
  EXPECT_FALSE(Shows("Retry Time [")) << "the timeout, hidden under another name";
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const auto stored = ReadAt<forms::boot_attempts::Attempt>(attempts.store);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->port, tests::AttemptDriver::kFilledPort);
  EXPECT_EQ(stored->timeout, 2000);
}

struct ProfileChange {
  size_t offset;  // In the settings behind the profile's header.
  uint16_t value;
  size_t width;
  const char* line;
};

// In range, and some of them hidden or on a page of their own; the tuner's mode shows those that
// it governs.
constexpr ProfileChange kProfileChanges[] = {
    {offsetof(forms::mainboard::Tweaker, mode), 1, 1, "Overclock Tuner [Auto]->[Manual]"},
    {offsetof(forms::mainboard::Tweaker, base_clock), 110, 1, "Base Clock (MHz) [100]->[110]"},
    {offsetof(forms::mainboard::Tweaker, core_voltage), 1300, 2,
     "CPU Core Voltage Override [1.200]->[1.300]"},
    {offsetof(forms::mainboard::Tweaker, dram_voltage), 1350, 2, "DRAM Voltage [Auto]->[1.350]"},
    {offsetof(forms::mainboard::Tweaker, core_khz), 450, 2,
     "CPU Fixed Frequency (kHz) [300]->[450]"},
    {sizeof(forms::mainboard::Tweaker) + offsetof(forms::mainboard::Timing, cas), 16, 1,
     "CAS Latency (tCL) [Auto]->[16]"},
};

TEST_F(Review, EveryQuestionThatALoadedProfileChangesIsListed) {
  constexpr size_t kHeaderSize = 16;
  constexpr size_t kChecksumOffset = 12;
  host::FileSystem& stick = machine.file_systems().front();
  ASSERT_TRUE(EnterSetup() && GoToTab("Tool") && Activate("Overclocking Profile"));
  machine.Press(SCAN_F2);
  machine.Type(u"oc1");
  machine.Press({kEnter, kEnter});
  std::optional<Bytes> file = stick.Read(u"\\oc1.CMO");
  ASSERT_TRUE(file);
  for (const ProfileChange& change : kProfileChanges) {
    std::copy_n(BytesOf(change.value).begin(), change.width,
                file->begin() + kHeaderSize + change.offset);
  }
  const uint32_t checksum = platform::Crc32(ByteSpan(*file).subspan(kHeaderSize));
  std::copy_n(BytesOf(checksum).begin(), sizeof checksum, file->begin() + kChecksumOffset);
  stick.Write(u"\\oc1.CMO", *file);

  machine.Press({SCAN_END, kEnter, kEnter});
  ASSERT_TRUE(Shows("BIOS settings loaded successfully!"));
  machine.Press({kEnter, SCAN_ESC, kEnter});
  machine.Press(SCAN_F10);
  for (const ProfileChange& change : kProfileChanges) EXPECT_TRUE(Shows(change.line));
}

// A stored value that is none of its question's options reads as its number, not as the first
// option, so that defaults that put it right are a change.
TEST_F(Review, AStoredValueThatIsNoOptionIsShownAsItsNumber) {
  using forms::mainboard::Tweaker;
  ASSERT_TRUE(EnterSetup());
  auto tweaker = machine.variables().GetAs<Tweaker>(platform::kVariableOf<Tweaker>);
  ASSERT_TRUE(tweaker);
  tweaker->dram_voltage = 2500;
  machine.variables().Set(platform::kVariableOf<Tweaker>, platform::kStoredRuntimeVariable,
                          BytesOf(*tweaker));
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F5);
  ASSERT_TRUE(Shows("Load Optimized Defaults?"));
  machine.Press(kEnter);
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("DRAM Voltage [2500]->[Auto]"));
}

// Whether the line moves a place from one option to another, and keeps both brackets whole.
testing::AssertionResult Moves(const std::string& line, const std::string& place,
                               const std::string& before, const std::string& after) {
  const size_t arrow = line.find("]->[");
  if (line.starts_with(place + " [" + before) && arrow != line.npos &&
      line.substr(arrow).starts_with("]->[" + after) && line.ends_with("]") && line.size() <= 99) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << line;
}

// The rows of the boot order come from one template; each place that now holds another option is a
// change, and the save that stores the order is logged with it.
TEST_F(Review, AMovedBootOptionIsListedByEachPlaceThatChanged) {
  constexpr char kStick[] = "UEFI: USB Flash Drive";
  constexpr char kDisk[] = "UEFI: SATA Disk";
  const Bytes loader = machine.images().Executable([](EFI_HANDLE) { return EFI_ABORTED; });
  machine.AddFileSystem(host::SataPath(0)).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  ASSERT_TRUE(EnterSetup() && GoToTab("Boot"));
  ASSERT_TRUE(Choose("Boot Option #1", "UEFI: SATA Disk: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "));
  machine.Press(SCAN_F10);
  std::vector<std::string> lines = LinesOf("Boot Option #");
  ASSERT_EQ(lines.size(), 2U) << "the second place kept its option";
  EXPECT_TRUE(Moves(lines[0], "Boot Option #1", kStick, kDisk));
  EXPECT_TRUE(Moves(lines[1], "Boot Option #3", kDisk, kStick));
  EXPECT_TRUE(lines[0].starts_with("Boot Option #1 [UEFI: USB Flash Drive]->[")) << lines[0];
  EXPECT_FALSE(Shows(kNoChanges));
  ASSERT_TRUE(ClickText("Cancel"));

  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  machine.Press(SCAN_F10);
  lines = LinesOf("Startoption ");
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_TRUE(Moves(lines[0], "Startoption 1", kStick, kDisk));
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 4U);
  EXPECT_EQ(log[1], u"Systemsprache [English]->[Deutsch]");
  EXPECT_TRUE(Moves(tests::Utf8(log[2]), "Startoption 1", kStick, kDisk));
  EXPECT_TRUE(Moves(tests::Utf8(log[3]), "Startoption 3", kDisk, kStick));

  // Stored, the order is no longer a change, also after a save that stays in setup.
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Sie haben keine BIOS-Einstellungen geändert."));
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(ClickText("Deutsch") && ClickText("English"));
  ASSERT_TRUE(GoToTab("Boot") && Choose("Boot Option #2", "Disabled"));
  machine.Press(SCAN_F10);
  lines = LinesOf("Boot Option #");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Moves(lines.back(), "Boot Option #3", kStick, "Disabled"));
  ASSERT_TRUE(ClickText("Cancel"));
  ASSERT_TRUE(GoToTab("Exit") && Activate("Save Changes") && Shows("Save configuration?"));
  machine.Press(kEnter);
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
}

// What a driver set in its own store while setup was away, during a boot attempt, is the old
// value of the next entry.
TEST_F(Review, WhatADriverSetBetweenTwoEntriesIsNoChange) {
  tests::CardDriver card;
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack([&] { card.settings[u"Vlan"] = u"0005"; }));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
  EXPECT_FALSE(Shows("VLAN ["));
  ASSERT_TRUE(ClickText("Cancel"));
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && Fill("VLAN", "7"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("VLAN [5]->[7]"));
}

// The stores that follow a form set that went away are still compared with their own values.
TEST_F(Review, AFormSetRemovedBetweenTwoEntriesMovesNoChangeOntoAnother) {
  tests::CardDriver card;
  tests::AttemptDriver attempts;
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack([&] { card.RemoveForms(); }));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_TRUE(EventLog().empty());
}

// A driver in front of others removes its forms while setup shows them: the stores behind its own
// keep their own old values, and only what the user changed after it is listed.
TEST_F(Review, AFormSetRemovedDuringSetupMovesNoChangeOntoAnother) {
  tests::CardDriver card;
  tests::AttemptDriver attempts;
  ASSERT_TRUE(EnterSetup() && GoToTab("Advanced") && Shows("Card Settings"));
  card.RemoveForms();
  ASSERT_TRUE(machine.RunUntil([] { return !Shows("Card Settings"); }));
  ASSERT_TRUE(Activate("Boot Attempts") && Activate("Add an Attempt") &&
              Fill("Attempt Name", "disk1"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Attempt Name []->[disk1]"));
  EXPECT_FALSE(Shows("Connection Timeout [")) << "the driver's own value";
  EXPECT_FALSE(Shows("MTU ["));
}

// The frame's language button, at the left of the bar under the title; the page's own row of the
// language shows the same name.
constexpr int kLanguageButtonX = 60;
constexpr int kLanguageButtonY = 78;

struct LanguageChoice {
  const char* prompt;  // As the page shows it, in the language chosen before; none for the button.
  const char* language;
};

struct LanguageChanges {
  const char* name;
  std::vector<LanguageChoice> choices;
  const char* line;  // Nothing when the review has no line of it.
};

class LanguageReview : public Review, public testing::WithParamInterface<LanguageChanges> {};

// The language is stored as soon as it is chosen, and a discard takes it back: the review tells it
// as a change that the save keeps, in the words of the pages, and the log holds it.
TEST_P(LanguageReview, AChosenLanguageIsListedUnlessItIsBack) {
  const LanguageChanges& changes = GetParam();
  ASSERT_TRUE(EnterSetup() && GoToTab("Main"));
  for (const LanguageChoice& choice : changes.choices) {
    if (choice.prompt == nullptr) {
      machine.Click(kLanguageButtonX, kLanguageButtonY);
      ASSERT_TRUE(ClickText(choice.language));
    } else {
      ASSERT_TRUE(Choose(choice.prompt, choice.language));
    }
  }
  machine.Press(SCAN_F10);
  if (changes.line == nullptr) {
    EXPECT_TRUE(Shows(kNoChanges));
    return;
  }
  EXPECT_EQ(LinesOf(changes.line), std::vector<std::string>{changes.line});
  EXPECT_EQ(VisibleTexts().size(), 5U) << "title, question, one line, Ok and Cancel";
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 2U);
  EXPECT_EQ(tests::Utf8(log[1]), changes.line);
}

const LanguageChanges kLanguageChanges[] = {
    {"Chosen", {{"System Language", "Deutsch"}}, "Systemsprache [English]->[Deutsch]"},
    {"ChosenTwice",
     {{"System Language", "Deutsch"}, {"Systemsprache", "Español"}},
     "Idioma del sistema [English]->[Español]"},
    {"ChosenBack", {{"System Language", "Deutsch"}, {"Systemsprache", "English"}}, nullptr},
    {"ByTheButtonThenTheQuestion",
     {{nullptr, "Deutsch"}, {"Systemsprache", "Français"}},
     "Langue du système [English]->[Français]"},
    {"ChosenBackByTheButton", {{"System Language", "Deutsch"}, {nullptr, "English"}}, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Language, LanguageReview, testing::ValuesIn(kLanguageChanges),
                         [](const auto& test) { return test.param.name; });

// Saved, the language is what a discard returns to, and no longer a change.
TEST_F(Review, ASavedLanguageIsNoChangeAndADiscardKeepsIt) {
  constexpr char kNoChangesInGerman[] = "Sie haben keine BIOS-Einstellungen geändert.";
  const auto stored = [&] {
    return platform::AsciiField(machine.variables().Get({u"PlatformLang", kGlobalVariableGuid}));
  };
  ASSERT_TRUE(EnterSetup() && GoToTab("Main") && Choose("System Language", "Deutsch"));
  ASSERT_TRUE(GoToTab("Beenden") && Activate("Änderungen speichern"));
  ASSERT_TRUE(Shows("Konfiguration speichern?"));
  machine.Press(kEnter);
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChangesInGerman));
  machine.Press(SCAN_ESC);

  ASSERT_TRUE(Activate("Änderungen verwerfen") && Shows("Vorherige Werte laden?"));
  machine.Press(kEnter);
  EXPECT_EQ(stored(), "de-DE");
  ASSERT_TRUE(GoToTab("Übersicht"));
  EXPECT_EQ(ValueOf("Systemsprache"), "Deutsch");
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChangesInGerman));
}

class LanguageTest : public Review {
 protected:
  // Esc and Ok of "Exit Without Saving": the pages' language, as the Start page shows it.
  bool LeaveToTheStartPageIn(const char* notice) {
    machine.Press(SCAN_ESC);
    if (!Shows("Ohne Speichern beenden?") && !Shows("Quit without saving?")) return false;
    machine.Press(kEnter);
    return machine.RunUntil([&] { return Shows(notice); });
  }

  std::string StoredLanguage() {
    return platform::AsciiField(machine.variables().Get({u"PlatformLang", kGlobalVariableGuid}));
  }
};

enum class SaveRoad : uint8_t { Review, ExitPage };

class LanguageSave : public LanguageTest, public testing::WithParamInterface<SaveRoad> {
 protected:
  // Saves in German, through the review's Ok or the Exit page's "Save Changes".
  bool SaveInGerman() {
    if (GetParam() == SaveRoad::Review) {
      machine.Press(SCAN_F10);
      if (!Shows("Systemsprache [English]->[Deutsch]")) return false;
    } else if (!GoToTab("Beenden") || !Activate("Änderungen speichern") ||
               !Shows("Konfiguration speichern?")) {
      return false;
    }
    machine.Press(kEnter);
    return true;
  }
};

// A save that a driver partly refused has stored the language all the same; leaving setup without
// saving afterwards keeps both the stored language and the pages in it.
TEST_P(LanguageSave, ALanguageStoredByAPartlyRefusedSaveOutlastsADiscard) {
  tests::CardDriver card;
  card.route_status = EFI_UNSUPPORTED;
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && Fill("MTU", "9000"));
  ASSERT_TRUE(GoToTab("Main") && Choose("System Language", "Deutsch"));
  ASSERT_TRUE(SaveInGerman());
  ASSERT_TRUE(Shows("Speichern fehlgeschlagen"));
  machine.Press(kEnter);
  machine.Press(SCAN_F10);
  EXPECT_EQ(LinesOf("Systemsprache"), std::vector<std::string>()) << "stored";
  EXPECT_TRUE(Shows("MTU [1500]->[9000]")) << "refused";
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(LeaveToTheStartPageIn("Wählen Sie eine Kachel"));
  EXPECT_EQ(StoredLanguage(), "de-DE");
}

// A save that failed stored nothing new: the language is still a change, and a discard takes it
// back, the pages with it.
TEST_P(LanguageSave, AFailedSaveLeavesTheLanguageToADiscard) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Main") && Choose("System Language", "Deutsch"));
  machine.calls().FailAlways(host::Call::SetVariable, EFI_DEVICE_ERROR);
  ASSERT_TRUE(SaveInGerman());
  ASSERT_TRUE(Shows("Speichern fehlgeschlagen"));
  machine.Press(kEnter);
  machine.calls().Restore(host::Call::SetVariable);
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Systemsprache [English]->[Deutsch]"));
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(LeaveToTheStartPageIn("Choose a tile"));
  EXPECT_EQ(StoredLanguage(), "en-US");
}

// Defaults of the user's own store no setting: the language is still a change, and a discard
// takes it back, the pages with it.
TEST_F(LanguageTest, UserDefaultsLeaveTheLanguageToADiscard) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Main") && Choose("System Language", "Deutsch"));
  ASSERT_TRUE(GoToTab("Beenden") && Activate("Als eigene Standardwerte speichern"));
  ASSERT_TRUE(Shows("Konfiguration speichern?"));
  machine.Press(kEnter);
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("Systemsprache [English]->[Deutsch]"));
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(LeaveToTheStartPageIn("Choose a tile"));
  EXPECT_EQ(StoredLanguage(), "en-US");
}

INSTANTIATE_TEST_SUITE_P(Language, LanguageSave,
                         testing::Values(SaveRoad::Review, SaveRoad::ExitPage),
                         [](const auto& test) {
                           return test.param == SaveRoad::Review ? "Review" : "ExitPage";
                         });

}  // namespace
