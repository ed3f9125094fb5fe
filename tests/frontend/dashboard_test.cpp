#include "frontend/dashboard/dashboard.h"

#include "base/byte_writer.h"
#include "base/resident.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/hooks/working_copy.h"
#include "boot/options/option_list.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/readings.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "gui/widgets/animated_image.h"
#include "protocols/board_readings.h"
#include "protocols/board_register.h"
#include "protocols/coolix_variables.h"
#include "protocols/oc_settings_variable.h"
#include "tests/frontend/board_pages_fixture.h"

namespace {

using boot::FindWorkingCopy;
using boot::OptionOrder;
using frontend::DashboardNode;
using frontend::NodeId;

NodeId Entry(uint16_t option) { return NodeId(DashboardNode::BootEntry)[option]; }

class Dashboard : public BoardPagesTest {
 protected:
  // Takes the place of the options that the board has made for the sticks.
  void EnterWithOptions(const OptionOrder& order, uint16_t hidden) {
    ASSERT_TRUE(EnterSetup());
    for (const boot::BootOption& option : boot::BootOptionList()) {
      platform::DeleteVariable({option.variable_name.c_str(), kGlobalVariableGuid});
    }
    for (const uint16_t number : order) {
      const platform::DevicePath path = host::UsbPath(number % 2 == 0 ? 'A' : 'B');
      const std::u16string name = u"Option " + std::u16string(1, u'A' + number) + u'\0';
      ByteWriter option;
      option.U32(boot::LOAD_OPTION_ACTIVE | (number == hidden ? boot::LOAD_OPTION_HIDDEN : 0));
      option.U16(path.size());
      option.Append(ElementBytes(name));
      option.Append(path.bytes());
      machine.variables().Set({boot::BootVariableName(number).c_str(), kGlobalVariableGuid},
                              platform::kStoredRuntimeVariable, option.Take());
    }
    ASSERT_TRUE(EnterSetup());
    // Only now, since each start moves the hidden options to the end.
    (*engine::WorkingCache())[engine::EngineVariable::BootOrder] = Copy(ElementBytes(order));
    machine.Press(SCAN_F7);
  }

  void Drag(uint16_t option, int dx, int dy) {
    DragAndHold(Entry(option), dx, dy);
    Release();
  }
};

TEST_F(Dashboard, ShowsTheBoardAndRepaintsOnlyWhatItHasRead) {
  ASSERT_TRUE(EnterDashboard());
  for (const char* text : {"KR350-PLUS    BIOS Ver. 0104", "Kesto K8 3600", "Speed: 3600 MHz",
                           "Memory: 16384 MB (DDR4 2133MHz)", "Kesto 8192MB 2133MHz",
                           "M.2_1: ", " RPM", " V", "°C", "Normal"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  machine.RunFor(200'000);
  SavePicture("dashboard");

  frontend::UpdateFanIcons(frontend::FanMotion::Stopped);
  machine.RunFor(100);
  size_t quiet_seconds = 0;
  for (int second = 0; second < 5; ++second) {
    machine.display().TakeDrawnAreas();
    machine.RunFor(1000);
    size_t pixels = 0;
    for (const auto& area : machine.display().TakeDrawnAreas()) pixels += area.width * area.height;
    quiet_seconds += pixels < 6000 ? 1 : 0;
    EXPECT_LT(pixels, 1024U * 768 / 4);
    frontend::UpdateFanIcons(frontend::FanMotion::Stopped);
    machine.RunFor(0);
  }
  EXPECT_GE(quiet_seconds, 3U);
}

struct FanSpeed {
  static uint32_t EFIAPI Read(SensorCode) { return Resident<FanSpeed>().rpm; }
  uint32_t rpm = 500;
};

TEST_F(Dashboard, ASlowFanIsMarkedAndAStoppedOneStandsStill) {
  ASSERT_TRUE(EnterDashboard());
  const auto& icon = *Node(DashboardNode::FanIcon).WidgetAs<gui::CAnimatedImage>();
  FindWorkingCopy<CoolixVariable>()->cpu.low_limit = 5;
  Locate<SENSOR_READING_PROTOCOL>()->ReadFanSpeed = FanSpeed::Read;
  machine.RunFor(5000);
  EXPECT_EQ(*Node(DashboardNode::Reading).shown_value.AsText(), u"\x1B[;42;m500 RPM");
  EXPECT_TRUE(icon.IsRunning());
  EXPECT_GE(icon.GetShownImage(), Raw(ImageId::LongFanFrame0)) << "the slow sequence";

  Resident<FanSpeed>().rpm = 0;
  machine.RunFor(5000);
  EXPECT_EQ(*Node(DashboardNode::Reading).shown_value.AsText(), u"\x1B[;37;mN/A");
  EXPECT_FALSE(icon.IsRunning());
  EXPECT_EQ(icon.GetShownImage(), Raw(ImageId::StoppedFan));
}

TEST_F(Dashboard, TheTuningChoiceIsPendingUntilTheModeIsLeft) {
  ASSERT_TRUE(EnterDashboard());
  for (const char* name : {"KESTO Optimal", "Power Saving", "Normal", "KESTO Optimal"}) {
    Click(DashboardNode::NextTuning);
    EXPECT_TRUE(Shows(name));
  }
  SavePicture("dashboard_optimal");
  EXPECT_EQ(FindWorkingCopy<SetupVariable>()->tuning_choice, TuningChoice::Normal);
  machine.Press(SCAN_F7);
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(StoredSetup().tuning_choice, TuningChoice::Optimal);
  EXPECT_EQ(Stored<OcSettingsVariable>().performance_boost, 1);
  EXPECT_EQ(Stored<OcSettingsVariable>().power_saving, 0);

  ASSERT_TRUE(EnterDashboard());
  EXPECT_TRUE(Shows("Speed: 3925 MHz"));
  machine.Press(SCAN_F7);
  FindWorkingCopy<OcSettingsVariable>()->performance_boost = 0;
  machine.Press(SCAN_F7);
  EXPECT_TRUE(Shows("Customized"));

  Locate<BOARD_REGISTER_PROTOCOL>()->Read = [](BOARD_REGISTER_PROTOCOL*, uint16_t, uint8_t* status)
                                                EFIAPI {
                                                  *status = 3;
                                                  return EFI_SUCCESS;
                                                };
  Click(DashboardNode::TuningPicture);
  EXPECT_TRUE(Shows("Normal")) << "this board cannot save power";
  Click(DashboardNode::PreviousTuning);
  EXPECT_TRUE(Shows("KESTO Optimal"));
}

TEST_F(Dashboard, AMemoryProfileIsSavedAndDefaultsDropEveryChoice) {
  ASSERT_TRUE(EnterDashboard());
  Click(DashboardNode::MemoryProfile);
  machine.Press({SCAN_UP, host::kEnter});
  EXPECT_TRUE(Shows("DDR4-2933 15-17-17-35 1.35V"));
  Click(DashboardNode::PreviousTuning);
  FindWorkingCopy<SetupVariable>()->start_on_dashboard = 1;
  ASSERT_TRUE(SaveAndReset());

  ASSERT_TRUE(EnterSetup());
  EXPECT_TRUE(Shows("(DDR4 2933MHz)"));
  EXPECT_TRUE(Shows("Profile#2"));
  EXPECT_TRUE(Shows("Power Saving"));
  Click(DashboardNode::PreviousTuning);
  machine.Press({SCAN_F5, host::kEnter});
  EXPECT_TRUE(Shows("Normal"));
  EXPECT_FALSE(Shows("Profile#2"));
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(StoredSetup().tuning_choice, TuningChoice::Normal);
}

TEST_F(Dashboard, SetupThatStartsOnItReachesTheFormsWithTheirLiveValuesAndTheCard) {
  ASSERT_TRUE(EnterSetup());
  FindWorkingCopy<SetupVariable>()->start_on_dashboard = 1;
  ASSERT_TRUE(SaveAndReset());
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(ClickText("Advanced Mode(F7)"));
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(FocusRow("DRAM Voltage"));
  EXPECT_TRUE(Shows("1.200V"));
  ASSERT_TRUE(Activate("DRAM Timing Control"));
  SavePicture("memory_timings");
  EXPECT_TRUE(Shows("   15"));
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(GoToTab("Tool"));
  ASSERT_TRUE(Activate("Graphics Card Information"));
  SavePicture("graphics_slot");
  EXPECT_TRUE(Shows("Card: AMD GPU"));
  EXPECT_TRUE(Shows("Type: running at x16 Native"));
}

TEST_F(Dashboard, ALanguageIsShownAtOnce) {
  ASSERT_TRUE(EnterDashboard());
  ASSERT_TRUE(ClickText("English"));
  ASSERT_TRUE(ClickText("Русский"));
  EXPECT_TRUE(Shows("Частота: 3600 MHz"));
  EXPECT_TRUE(Shows("Обычный"));
  SavePicture("dashboard_russian");
  ASSERT_TRUE(ClickText("Русский"));
  ASSERT_TRUE(ClickText("Deutsch"));
  SavePicture("dashboard_german");
  machine.Press(SCAN_F6);
  EXPECT_TRUE(Shows("Volle Drehzahl"));
  SavePicture("fans_german");
}

TEST_F(Dashboard, AHiddenBootOptionKeepsItsPlace) {
  EnterWithOptions({3, 5, 1}, /*hidden=*/5);
  EXPECT_EQ(Node(DashboardNode::BootList).children().size(), 2U);
  Drag(1, 0, -50);
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(boot::ReadOrder(boot::kBootOrderVariable), (OptionOrder{1, 5, 3}));
}

TEST_F(Dashboard, ALongBootListSwapsOnlyWhatWasDraggedFarEnough) {
  EnterWithOptions({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, /*hidden=*/1);
  Drag(0, 0, 15);
  Drag(0, -120, 0);
  Drag(2, 0, 40);
  ASSERT_TRUE(ClickText("Switch all"));
  EXPECT_FALSE(Shows("Pexo System Tuning"));
  EXPECT_TRUE(IsFocused(DashboardNode::ExpandBootList));
  EXPECT_LT(BoundsOf(Entry(3)).top, BoundsOf(Entry(2)).top);
  SavePicture("dashboard_expanded");
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(boot::ReadOrder(boot::kBootOrderVariable),
            (OptionOrder{0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(Dashboard, TheBootMenuSkipsWhatCannotBootAndGivesTheScreenBack) {
  EnterWithOptions({0, 1, 2, 3}, /*hidden=*/1);
  boot::FindBootOption(0)->attributes &= ~boot::LOAD_OPTION_ACTIVE;
  machine.Press(SCAN_F8);
  SavePicture("boot_menu");
  EXPECT_FALSE(Shows("Option A"));
  EXPECT_FALSE(Shows("Option B"));
  launches.clear();
  machine.Press({SCAN_DOWN, host::kEnter});
  machine.RunFor(1000);
  EXPECT_EQ(launches, "B");
  EXPECT_EQ(frontend::ShownPage(), frontend::Dashboard());
  Click(DashboardNode::BootMenuButton);
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_TRUE(IsFocused(DashboardNode::BootMenuButton));

  // A boot that setup forbids is not started from the menu either.
  boot::FlowState().stay_in_setup = true;
  launches.clear();
  machine.Press(SCAN_F8);
  machine.Press({SCAN_DOWN, host::kEnter});
  machine.RunFor(1000);
  EXPECT_EQ(launches, "");
  EXPECT_EQ(frontend::ShownPage(), frontend::Dashboard());
  boot::FlowState().stay_in_setup = false;

  for (boot::BootOption& option : boot::BootOptionList()) option.attributes = 0;
  machine.Press(SCAN_F8);
  EXPECT_TRUE(Shows("The system cannot find any bootable devices."));
}

TEST_F(Dashboard, TheBootMenuFirstMakesTheResetThatASaveCalledFor) {
  EnterWithOptions({0, 2}, /*hidden=*/1);
  engine::State().reset_required = true;
  launches.clear();
  machine.Press(SCAN_F8);
  machine.Press({SCAN_DOWN, host::kEnter});
  machine.RunFor(500);
  EXPECT_EQ(launches, "");
  ASSERT_TRUE(Shows("and reset?"));
  machine.Press(host::kEnter);
  machine.RunUntil([&] { return machine.DidReset() || !launches.empty(); });
  EXPECT_TRUE(machine.DidReset());
  EXPECT_EQ(launches, "");
}

TEST_F(Dashboard, TheClocksDialogFollowsTheTimeUntilItIsEdited) {
  ASSERT_TRUE(EnterDashboard());
  const EFI_TIME set{2000, 1, 31, 13, 5, 20, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
  machine.clock().SetTime(&set);
  machine.RunFor(200);
  EXPECT_TRUE(Shows("01/31/2000"));
  EXPECT_TRUE(Shows("Monday"));
  ASSERT_TRUE(ClickText("13:05"));
  machine.RunFor(2100);
  EXPECT_TRUE(Shows("22"));
  SavePicture("date_time");

  machine.Type(u"2");
  machine.RunFor(3000);
  machine.Press({SCAN_RIGHT, SCAN_RIGHT});
  EXPECT_TRUE(Shows("29")) << "February of a leap year";
  machine.Type(u"2999");
  ASSERT_TRUE(ClickText("Save"));
  EFI_TIME now{};
  machine.clock().GetTime(&now, nullptr);
  EXPECT_EQ(std::tuple(now.Year, now.Month, now.Day, now.Hour, now.Second),
            std::tuple(2097, 2, 28, 13, 22));

  machine.Press({host::kEnter});
  machine.Type(u"7");
  machine.Press(SCAN_ESC);
  EXPECT_EQ(frontend::ShownPage(), frontend::Dashboard());
  machine.clock().GetTime(&now, nullptr);
  EXPECT_EQ(now.Month, 2);
}

// The dialog reads the clock every second; Esc must close it at any moment of that second, the
// one of its first reading too, and after it has followed the clock for a while.
TEST_F(Dashboard, TheClocksDialogClosesOnEscWhileItFollowsTheTime) {
  ASSERT_TRUE(EnterDashboard());
  const EFI_TIME set{2000, 1, 31, 13, 5, 20, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
  for (const uint64_t open_for : {0, 250, 500, 990, 995, 1000, 1005, 1010, 1500, 4000}) {
    machine.clock().SetTime(&set);
    machine.RunFor(1100);
    ASSERT_TRUE(ClickText("13:05")) << open_for;
    ASSERT_NE(frontend::ShownPage(), frontend::Dashboard()) << open_for;
    machine.RunFor(open_for);
    machine.Press(SCAN_ESC);
    machine.RunFor(300);
    ASSERT_EQ(frontend::ShownPage(), frontend::Dashboard()) << "open for " << open_for << " ms";
  }
}

}  // namespace
