/*
 * Drives the whole boot flow from power-on to the boot options, setup and the boot menu, and
 * checks the order in which they are reached. The string visits gathers a letter for each thing
 * that ran: A and B for the boot options, S for setup, and C and c around a loader that one test
 * adds. Variables and fake protocols have to be in place before PowerOn, since the flow reads them
 * on its way. Keys are pressed once it waits for them, and Enter leaves setup. The later tests
 * replace the setup front end to see what the flow does when setup cannot open.
 */
#include "boot/flow/boot_flow.h"

#include "boot/flow/boot_flow_state.h"
#include "boot/post_manager/post_manager.h"
#include "engine/model/board_forms.h"
#include "engine/model/form_set_database.h"
#include "protocols/boot_hand_back.h"
#include "protocols/boot_image.h"
#include "protocols/post_notice.h"
#include "tests/machine/post_fixture.h"

namespace {

using boot::BootFlowCode;

class BootFlow : public PostTest {
 protected:
  void SetFlowCode(BootFlowCode code) {
    // The variable is volatile, so a reboot drops it. A test that reboots has to set the code
    // afterwards.
    machine.variables().Set(boot::kBootFlowVariable, platform::kVolatileVariable, BytesOf(code));
  }
};

TEST_F(BootFlow, WaitsForItsTimeoutThenTriesEachOptionAndFallsBackToSetup) {
  PowerOnAndWaitForKeys();
  EXPECT_EQ(boot::PostManager().GetPostState(), PostState::BootFlow);
  // F2 with Shift is not the setup key: 1800 ms later nothing has been visited, and the options
  // still come before setup.
  machine.Press(host::Key(SCAN_F2).With(EFI_LEFT_SHIFT_PRESSED));
  machine.RunFor(1800);
  EXPECT_EQ(visits, "");
  ASSERT_TRUE(RunUntilBooted("ABS"));
  machine.Press(host::kEnter);
  // Leaving setup starts the round again from the first option.
  RunUntilBooted("ABSABS");
}

class SetupKey : public BootFlow, public testing::WithParamInterface<host::Key> {};

TEST_P(SetupKey, EntersSetupBeforeAnythingBoots) {
  // 0xFFFF waits without end, so nothing but the key can move the flow on.
  SetTimeout(0xFFFF);
  PowerOnAndWaitForKeys();
  machine.Press(GetParam());
  ASSERT_TRUE(RunUntilBooted("S"));
  EXPECT_EQ(state_in_setup, PostState::Setup);
  EXPECT_EQ(boot::PostManager().ShowPostText(u"late"), EFI_UNSUPPORTED);
  machine.Press(host::kEnter);
  // Once setup is left, the options are tried in their usual order.
  RunUntilBooted("SAB");
}

// The tests are named by index, as a key such as the full stop cannot be part of a test name.
INSTANTIATE_TEST_SUITE_P(Keys, SetupKey, testing::Values(SCAN_DELETE, SCAN_F2, u'.'),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(BootFlow, F8AnnouncesTheBootMenuOnceOnTheTextScreen) {
  SetPasswords(u"", u"", QuietBootMode::Text);
  PowerOnAndWaitForKeys();
  machine.Press(SCAN_F8);
  ASSERT_TRUE(RunUntilBooted("S"));
  EXPECT_EQ(state_in_setup, PostState::BootMenu);
  const auto line = machine.console().Find(u"Entering Boot Menu...");
  ASSERT_TRUE(line) << machine.console().Dump();
  // An empty row below shows that the announcement was not printed a second time.
  EXPECT_TRUE(machine.console().Row(line->row + 1).empty());
  EXPECT_TRUE(machine.console().Contains(u"Kesto Reference Board"));
}

TEST_F(BootFlow, TheOperatingSystemCanAskForSetup) {
  constexpr platform::VariableName kIndications{u"OsIndications", kGlobalVariableGuid};
  // 5 is bit 0, the request for setup, plus bit 2. The flow clears the bit it has served and keeps
  // the other, so 4 remains.
  machine.variables().Set(kIndications, platform::kStoredRuntimeVariable, BytesOf(uint64_t{5}));
  PowerOn();
  ASSERT_TRUE(RunUntilBooted("S"));
  EXPECT_TRUE(IsBoardForm(**engine::GetPageRecord(boot::FlowState().first_page_index),
                          engine::BoardForm::Main));
  EXPECT_EQ(machine.variables().GetAs<uint64_t>(kIndications), 4U);
}

TEST_F(BootFlow, ALoaderThatRunsTheFlowAgainGetsSetupAndNoBoot) {
  // Starts as a status that the flow is not expected to give, so a loader that was not run cannot
  // pass for a success.
  EFI_STATUS nested = EFI_NOT_STARTED;
  machine.AddFileSystem(host::UsbPath('C'))
      .Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.images().Executable([&](EFI_HANDLE) {
        visits += 'C';
        // The inner flow opens setup without trying A, B or C again. When setup is left it returns
        // to the loader, whose failure then sends the outer flow to setup, which gives ABCScS.
        nested = boot::PostManager().RunBootFlow();
        visits += 'c';
        return EFI_ABORTED;
      }));
  PowerOn();
  ASSERT_TRUE(RunUntilBooted("ABCS"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(RunUntilBooted("ABCScS"));
  EXPECT_EQ(nested, EFI_SUCCESS);
}

TEST_F(BootFlow, AStartUpErrorNeverBoots) {
  SetFlowCode(BootFlowCode::Error);
  PowerOn();
  ASSERT_TRUE(RunUntilBooted("S"));
  machine.Press(host::kEnter);
  // Even after setup is left, the flow goes back to it and not to A or B.
  RunUntilBooted("SS");
}

TEST_F(BootFlow, AFastBootIsLeftToThePlatform) {
  PowerOn();
  ASSERT_TRUE(RunUntilBooted("ABS"));
  // Empties the letters of the first boot, so that any later one belongs to the second.
  visits.clear();
  machine.Reboot();
  // Both the code and the fake are set after the reboot, which would have removed them.
  SetFlowCode(BootFlowCode::HandBack);
  BOOT_HAND_BACK_PROTOCOL platform_boot{[]() EFIAPI { return EFI_NO_MEDIA; }};
  machine.handles().Install(&platform_boot);
  PowerOn();
  // The status is the one that the fake returned, so the flow passes on the platform's answer
  // unchanged.
  ASSERT_TRUE(machine.RunUntilLogged("boot flow returned EFI_NO_MEDIA"));
  EXPECT_EQ(visits, "");
  // The code counts for one boot: after use it reads as Normal.
  EXPECT_EQ(boot::ReadBootFlowCode(), BootFlowCode::Normal);
}

TEST_F(BootFlow, ABootImageThatCannotBeShownDoesNotStopTheBoot) {
  BOOT_IMAGE_PROTOCOL source{[]() EFIAPI { return EFI_SUCCESS; },
                             [](size_t*, size_t*, const uint8_t** file) EFIAPI {
                               *file = reinterpret_cast<const uint8_t*>("not a picture");
                               return EFI_SUCCESS;
                             }};
  machine.handles().Install(&source);
  SetFlowCode(BootFlowCode::BootImage);
  PowerOn();
  RunUntilBooted("AB");
}

TEST_F(BootFlow, AnAnswerToTheBoardsNoticeEntersSetupAndAcknowledgesIt) {
  constexpr platform::VariableName kFlag{u"CMOSfailflag",
                                         Guid("C89DC9C7-5105-472C-A743-B1621E142B41")};
  machine.variables().Set(kFlag, platform::kStoredRuntimeVariable, Bytes{1, 1});
  POST_NOTICE_PROTOCOL notices{
      .second_request = 1,
      .Query = [](uint8_t*) EFIAPI { return POST_NOTICE_PROTOCOL::kEnterSetup; },
      .Start = []() EFIAPI { return EFI_SUCCESS; }};
  POST_NOTICE_CHECK_PROTOCOL check{[](POST_NOTICE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};
  machine.handles().Install(&notices);
  machine.handles().Install(&check);
  PowerOn();
  RunUntilBooted("S");
  // The acknowledgement clears the second byte and leaves the first alone.
  EXPECT_EQ(machine.variables().Get(kFlag), (Bytes{1, 0}));
}

TEST_F(BootFlow, KeysAreReadOnTheConsoleOutputOnlyWhereItTakesThem) {
  EFI_SYSTEM_TABLE& system = System();
  // Has to come before LoadDrivers. With key input present on the output's handle, the drivers
  // make that handle the console input too.
  machine.handles().Install(system.ConIn, system.ConsoleOutHandle);
  ASSERT_EQ(machine.LoadDrivers(), EFI_SUCCESS);
  EXPECT_EQ(system.ConsoleInHandle, system.ConsoleOutHandle);
  // The checksum of a UEFI table is computed with its own field at zero, so the field is emptied
  // for the calculation and put back afterwards. Changing ConsoleInHandle without renewing the
  // checksum would fail here.
  const uint32_t stored = std::exchange(system.Hdr.CRC32, 0);
  uint32_t expected = 0;
  Boot().CalculateCrc32(&system, system.Hdr.HeaderSize, &expected);
  system.Hdr.CRC32 = stored;
  EXPECT_EQ(stored, expected);
}

// Setup that cannot come up at all.
class FailingSetup : public engine::FrontEndLink {
 public:
  EFI_STATUS RunGraphicalSetup() override { return EFI_OUT_OF_RESOURCES; }
  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST) override { return EFI_SUCCESS; }
};

// Setup on a machine that has only a text console.
class SetupWithoutDisplay : public engine::FrontEndLink {
 public:
  // With this status the tests expect a line on the console that explains why nothing opens;
  // FailingSetup returns a different one.
  EFI_STATUS RunGraphicalSetup() override { return EFI_NOT_FOUND; }
  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST) override { return EFI_SUCCESS; }
};

struct KeyAnswer {
  host::Key key;
  const char16_t* answer;
};

class KeyWithoutDisplay : public BootFlow, public testing::WithParamInterface<KeyAnswer> {};

// The key is taken, the console says why nothing opens, and the boot goes on at once.
TEST_P(KeyWithoutDisplay, IsAnsweredOnTheConsoleAndTheBootGoesOn) {
  SetPasswords(u"", u"", QuietBootMode::Text);
  SetTimeout(0xFFFF);
  PowerOnAndWaitForKeys();
  // Swapped in while the flow waits for a key, before the press that would open setup.
  engine::Links().front_end = std::make_unique<SetupWithoutDisplay>();
  machine.Press(GetParam().key);
  // A visit ends the wait as well, so a boot that overtakes the answer fails the checks below at
  // once and not at the time limit.
  machine.RunUntil(
      [&] { return machine.console().Contains(GetParam().answer) || !visits.empty(); });
  EXPECT_TRUE(machine.console().Contains(GetParam().answer)) << machine.console().Dump();
  EXPECT_EQ(visits, "") << "the answer came before the boot";
  ASSERT_TRUE(RunUntilBooted("A"));
}

INSTANTIATE_TEST_SUITE_P(
    SetupAndBootMenu, KeyWithoutDisplay,
    testing::Values(
        KeyAnswer{SCAN_DELETE, u"Setup cannot be shown on this console. The boot goes on."},
        KeyAnswer{SCAN_F8, u"The boot menu cannot be shown on this console. The boot goes on."}),
    [](const auto& info) { return std::to_string(info.index); });

class WithoutSetup : public BootFlow, public testing::WithParamInterface<bool> {};

TEST_P(WithoutSetup, ItGoesRoundOnceForEachKey) {
  PowerOn();
  // True gives a setup that fails, false no setup at all. Both have to end in the same way.
  engine::Links().front_end = GetParam() ? std::make_unique<FailingSetup>() : nullptr;
  ASSERT_TRUE(machine.RunUntilShown(u"No option to boot to."));
  // A long wait without a key must not start another round, which would add letters to AB.
  machine.RunFor(5000);
  EXPECT_EQ(visits, "AB");
  machine.Press(u' ');
  machine.RunFor(5000);
  EXPECT_EQ(visits, "ABAB");
}

INSTANTIATE_TEST_SUITE_P(AbsentOrFailing, WithoutSetup, testing::Bool());

}  // namespace
