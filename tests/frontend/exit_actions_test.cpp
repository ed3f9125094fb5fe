/*
 * Leaves setup by the rows of the Exit tab on a simulated machine and checks what was stored and
 * whether a reset or the boot followed. The fixture enters setup and turns Fast Boot off before a
 * test begins, so there is one known change, stored as 0, that tells a save from a discard.
 * Confirm walks to a row, expects its question and agrees with Enter, after which EndedInReset
 * waits for the ending. Further tests refuse variable writes, reload values by hot key, and run
 * the reset routine on a firmware of its own.
 */
#include "frontend/actions/exit_actions.h"

#include "base/services.h"
#include "engine/state.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/pages/main_screens.h"
#include "frontend/tree/shown_page.h"
#include "tests/support/setup_fixture.h"
#include "uefi/simple_text_input_ex.h"

namespace {

using host::kEnter;

// Fast Boot starts out enabled.
class ExitActions : public tests::SetupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterSetup());
    SetFastBoot("Disabled");
  }

  void SetFastBoot(const std::string& option) {
    ASSERT_TRUE(GoToTab("Boot") && Choose("Fast Boot", option));
  }

  std::string FastBoot() { return GoToTab("Boot") ? ValueOf("Fast Boot") : ""; }

  // The question is given in full or as a part of it, and Enter takes the button that has the
  // focus when the question opens.
  void Confirm(const std::string& row, const std::string& question) {
    ASSERT_TRUE(GoToTab("Exit") && Activate(row));
    ASSERT_TRUE(Shows(question));
    machine.Press(kEnter);
  }

  // Whether setup ended in a reset, rather than in the boot.
  bool EndedInReset() {
    // Waits for either ending, because a way out that goes on to the boot would never satisfy a
    // wait for the reset alone.
    machine.RunUntil([&] { return machine.DidReset() || !launches.empty(); });
    return machine.DidReset();
  }
};

struct WayOut {
  const char* name;
  const char* row;
  const char* question;
  // Put into the engine's reset_required before the way out is taken.
  bool reset_pending;
  bool stores;
  bool resets;
};

class WaysOut : public ExitActions, public testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, StoreAndResetAsTheySay) {
  const WayOut& way = GetParam();
  // Set after the fixture's change of Fast Boot, so that the case alone decides whether a reset is
  // pending.
  engine::State().reset_required = way.reset_pending;
  Confirm(way.row, way.question);
  EXPECT_EQ(EndedInReset(), way.resets);
  // A stored 0 is the fixture's "Disabled"; after a discard the stored value must still be
  // nonzero.
  EXPECT_EQ(StoredSetup().fast_boot == 0, way.stores);
}

// The Discard case has a reset pending and still expects none, since the changes that called for
// it are dropped unsaved. SaveThatNeedsAReset keeps the same flag and must reset, although its row
// speaks only of an exit.
constexpr WayOut kWaysOut[] = {
    {"Save", "Save Changes & Exit", "Save configuration and exit?", false, true, false},
    {"SaveThatNeedsAReset", "Save Changes & Exit", "and exit?", true, true, true},
    {"Discard", "Discard Changes & Exit", "Quit without saving?", true, false, false},
    {"DiscardAndReset", "Discard Changes & Reset", "Reset without saving?", false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Exit, WaysOut, testing::ValuesIn(kWaysOut),
                         [](const auto& test) { return test.param.name; });

// The first save stores 0 and its reset stays due. Discarding the later "Enabled" may drop that
// change but not the reset, so the stored value is still 0 at the end.
TEST_F(ExitActions, ADiscardKeepsTheResetThatAnEarlierSaveCalledFor) {
  engine::State().reset_required = true;
  Confirm("Save Changes", "Save configuration?");
  SetFastBoot("Enabled");
  Confirm("Discard Changes & Exit", "Quit without saving?");
  EXPECT_TRUE(EndedInReset());
  EXPECT_EQ(StoredSetup().fast_boot, 0);
}

// Refuses the writes of one variable and passes on all others.
struct RefusedVariable {
  // Static, as the services table takes a plain function pointer that carries no object; two
  // refusals at the same time would overwrite each other's state.
  static inline decltype(EFI_RUNTIME_SERVICES::SetVariable) passed_on = nullptr;
  static inline const char16_t* name = nullptr;

  static EFI_STATUS EFIAPI SetVariable(const char16_t* variable, const Guid* vendor,
                                       uint32_t attributes, size_t size, const void* data) {
    // Compares the characters and not the pointers, so the caller may pass its own copy of the
    // name. A null name goes on to the real service.
    if (variable != nullptr && std::u16string_view(variable) == name) return EFI_DEVICE_ERROR;
    return passed_on(variable, vendor, attributes, size, data);
  }

  explicit RefusedVariable(const char16_t* refused) {
    name = refused;
    // Kept before the table is changed, for the forwarding and for the destructor that puts it
    // back.
    passed_on = Runtime().SetVariable;
    Runtime().SetVariable = SetVariable;
  }
  ~RefusedVariable() { Runtime().SetVariable = passed_on; }
};

// The settings were stored, so the reset that they need stays when the user then discards.
TEST_F(ExitActions, ASaveThatLostOnlyTheButtonOrderKeepsItsResetThroughADiscard) {
  engine::State().reset_required = true;
  const uint16_t moved[] = {9, 8, 7, 6, 5};
  // Gives the save a button order to write, which is the write that is refused below.
  frontend::SetFrontPageOrder(moved);
  {
    // The refusal lasts for this block, so the later discard runs with the real service again.
    const RefusedVariable order(frontend::kFpLayoutOrder.name);
    Confirm("Save Changes & Reset", "Save configuration and reset?");
    ASSERT_TRUE(Shows("Save Failed") && Shows("FPLayoutOrder"));
    machine.Press(kEnter);
  }
  ASSERT_TRUE(IsInSetup());
  EXPECT_EQ(StoredSetup().fast_boot, 0);
  Confirm("Discard Changes & Exit", "Quit without saving?");
  EXPECT_TRUE(EndedInReset());
}

TEST_F(ExitActions, AFailedSaveSaysSoAndKeepsTheChanges) {
  machine.calls().FailAlways(host::Call::SetVariable, EFI_DEVICE_ERROR);
  for (const char* row : {"Save Changes & Exit", "Save Changes", "Save as User Defaults"}) {
    // The common beginning of the questions that the three rows ask.
    Confirm(row, "Save configuration");
    EXPECT_TRUE(Shows("Save Failed")) << row;
    machine.Press(kEnter);
    ASSERT_TRUE(IsInSetup());
  }
  EXPECT_FALSE(engine::State().values_saved);
  EXPECT_EQ(FastBoot(), "Disabled");
}

TEST_F(ExitActions, ValuesAreReloadedOnlyWhenTheUserAgrees) {
  // Escape turns down the question of F2, and Right then Enter chooses the other button for F5, so
  // neither key reloads anything.
  machine.Press({SCAN_F2, SCAN_ESC, SCAN_F5, SCAN_RIGHT, kEnter});
  EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
  Confirm("Save as User Defaults", "Save configuration?");

  ASSERT_TRUE(GoToTab("Boot"));
  // F2 brings back the "Enabled" that setup started with, while the user defaults saved above hold
  // "Disabled".
  machine.Press({SCAN_F2, kEnter});
  EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
  EXPECT_EQ(FocusedPrompt(), "Fast Boot");

  Confirm("Restore User Defaults", "Restore User Defaults?");
  EXPECT_EQ(FastBoot(), "Disabled");

  machine.Press({SCAN_F5, kEnter});
  EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
  EXPECT_TRUE(engine::State().reset_required);
}

TEST_F(ExitActions, TheDashboardTakesOnlyItsOwnHotKeys) {
  const auto dashboard_alone = [] {
    return frontend::Is(frontend::ShownPage(), frontend::MainScreen::Dashboard);
  };
  machine.Press(SCAN_F7);
  ASSERT_TRUE(dashboard_alone());
  for (const host::Key key :
       {host::Key(SCAN_F2), host::Key(SCAN_F1), host::Key(SCAN_F10).With(EFI_LEFT_SHIFT_PRESSED)}) {
    machine.Press(key);
    EXPECT_TRUE(dashboard_alone());
  }
  machine.Press(SCAN_F5);
  EXPECT_TRUE(Shows("Load Optimized Defaults?"));
  machine.Press({SCAN_ESC, SCAN_F7});
  EXPECT_TRUE(frontend::Is(frontend::ShownPage(), frontend::MainScreen::AdvancedFrame));
  EXPECT_EQ(FocusedPrompt(), "Fast Boot");
}

TEST(ResetMachineNow, FallsBackOnTheFirmwareWhenThePortDoesNothing) {
  host::Firmware firmware;
  // With a port write that does nothing, the reset has to come from the firmware's own service,
  // which records its type.
  firmware.hardware().protocol()->WritePort = [](HARDWARE_ACCESS_PROTOCOL*, uint16_t, uint8_t,
                                                 uint32_t) EFIAPI {};
  firmware.Start(frontend::ResetMachineNow);
  ASSERT_TRUE(firmware.RunUntilReset());
  EXPECT_EQ(firmware.reset_type(), EfiResetCold);
}

}  // namespace
