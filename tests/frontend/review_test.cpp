#include "base/byte_reader.h"
#include "frontend/session/resume_requests.h"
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
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const std::vector<std::u16string> log = EventLog();
  ASSERT_EQ(log.size(), 2U);
  EXPECT_EQ(log[0].front(), u'[');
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

// A 32-bit number would hide a change in the upper half.
TEST_F(Review, ANumberIsListedInFullAsItsFieldShowsIt) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Advanced") && Activate("PCI Express Configuration"));
  ASSERT_TRUE(Fill("64-bit Window Base", "900000000"));
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("64-bit Window Base [800000000]->[900000000]"));
}

}  // namespace
