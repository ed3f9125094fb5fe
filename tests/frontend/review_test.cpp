#include "base/byte_reader.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/session/resume_requests.h"
#include "tests/support/card_driver.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;

constexpr char kNoChanges[] = "You have not made any changes to the BIOS settings.";
constexpr char kFastBootLine[] = "Fast Boot [Enabled]->[Disabled]";
constexpr char kPowerLossLine[] = "Next Boot After Power Loss [Normal Boot]->[Fast Boot]";

class Review : public tests::SetupTest {
 protected:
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
  ASSERT_TRUE(EnterSetup());
  tests::CardDriver card;
  card.route_status = EFI_UNSUPPORTED;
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

}  // namespace
