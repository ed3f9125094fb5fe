/*
 * Works the fan page by keys and pointer and follows a choice from the page into the working copy,
 * the monitor's registers, the stored variable and the simulated fan's speed. A profile reaches
 * the registers as soon as it is chosen, while a dragged curve or a fan stop waits for Apply; the
 * stored variable follows with setup's save. The tests also hold the page to which of its buttons
 * are enabled and where the focus goes.
 */
#include "board/sensors/fan_controller.h"
#include "boot/hooks/working_copy.h"
#include "frontend/fans/fan_page_layout.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/root_view.h"
#include "gui/text/tooltip.h"
#include "tests/frontend/board_pages_fixture.h"

namespace {

using frontend::BoardValue;
using frontend::FanNode;
using frontend::NodeId;
using frontend::ReadBoardValue;
using gui::WidgetState;

NodeId ButtonOf(FanProfile profile) { return NodeId(FanNode::ProfileButton)[Raw(profile)]; }
NodeId Handle(size_t point) { return NodeId(FanNode::Handle)[point]; }
// Dereferenced unchecked, so the working copy has to exist; the tests enter setup first.
CoolixVariable& Working() { return *boot::FindWorkingCopy<CoolixVariable>(); }

Bytes Registers(uint8_t bank, uint8_t first, uint8_t count) {
  // Copies a run of neighbouring registers of one bank, so the result does not change when the fan
  // is programmed again.
  const uint8_t* start = &board::MonitorRegisterAt({bank, first});
  return {start, start + count};
}

using FanPage = BoardPagesTest;

TEST_F(FanPage, AProfileIsProgrammedAtOnceAndStoredByTheSave) {
  ASSERT_TRUE(EnterSetup());
  Working().cpu.mode = FanControlMode::Pwm;
  auto& presets = *boot::FindWorkingCopy<CoolixConfigVariable>();
  presets.cpu.pwm = {{40, 70, 80, 90, 100}, {50, 150, 200, 255}};
  // Turbo lowers the preset's temperatures by 10, so 40, 70 and 80 become the 30, 60 and 70
  // expected in the registers. The slope is (150 - 50) * 8 / 30 = 26.
  std::fill_n(presets.turbo.pwm, 5, 10);
  machine.Press(SCAN_F6);
  EXPECT_TRUE(IsFocused(ButtonOf(FanProfile::Standard)));
  EXPECT_FALSE(Shows("Fan off"));

  machine.Press({SCAN_RIGHT, SCAN_RIGHT, host::kEnter});
  EXPECT_EQ(Registers(0, 0x60, 6), (Bytes{0x80, 30, 70, 50, 26, 0}));
  EXPECT_EQ(Registers(2, 0x10, 2), (Bytes{60, 0xBA}));
  EXPECT_EQ(Node(FanNode::Apply).shown_state, WidgetState::Disabled);
  // The chip already runs the new profile while the stored variable still has the old one.
  EXPECT_EQ(Stored<CoolixVariable>().cpu.profile, FanProfile::Standard);
  SavePicture("fans_turbo");

  machine.Press(SCAN_ESC);
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(Stored<CoolixVariable>().cpu.profile, FanProfile::Turbo);
  // The fan page is not opened after this restart, so the registers must have been filled without
  // it.
  ASSERT_TRUE(EnterSetup());
  EXPECT_EQ(Registers(0, 0x60, 6), (Bytes{0x80, 30, 70, 50, 26, 0})) << "the board's own doing";
}

TEST_F(FanPage, AManualCurveIsDraggedUndoneAndApplied) {
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F6);
  ASSERT_TRUE(ClickText("Manual"));
  const platform::Rect home = BoundsOf(Handle(2));

  // The handle is held, as the tooltip is visible during the drag and must be gone after the
  // release.
  DragAndHold(Handle(2), -300, 0);
  gui::CTooltip& tooltip = gui::GetRootView().GetTooltip();
  EXPECT_EQ(tooltip.GetTextView().GetText(), u"Temperature: 35°C\nFan Power Duty: 50%");
  SavePicture("fans_manual");
  Release();
  EXPECT_FALSE(tooltip.GetLayer().GetVisible());
  // The drag has changed the page's curve but not the working copy, which gives Undo something to
  // return to.
  EXPECT_EQ(Working().cpu.middle_temperature[0], 50);
  ASSERT_TRUE(ClickText("Undo"));
  EXPECT_EQ(BoundsOf(Handle(2)).left, home.left);
  EXPECT_EQ(Node(FanNode::Undo).shown_state, WidgetState::Disabled);

  DragAndHold(Handle(2), 30, 0);
  Release();
  // The way back is measured from where the handle came to rest, which need not be the full 30
  // away.
  DragAndHold(Handle(2), home.left - BoundsOf(Handle(2)).left, 0);
  Release();
  EXPECT_EQ(Node(FanNode::Apply).shown_state, WidgetState::Disabled) << "it is back where it was";

  const uint64_t speed = ReadBoardValue(BoardValue::ProcessorFan);
  // Lifts the lower point above the middle one, which has to be raised to the same duty of 90.
  DragAndHold(Handle(1), 0, -245);
  Release();
  ASSERT_TRUE(ClickText("Apply"));
  EXPECT_EQ(Working().cpu.lower_duty[0], 90);
  EXPECT_EQ(Working().cpu.middle_duty[0], 90) << "the duty never falls";
  EXPECT_TRUE(IsFocused(ButtonOf(FanProfile::Manual)));
  // The simulated fan needs time to follow its new duty.
  machine.RunFor(5000);
  EXPECT_GT(ReadBoardValue(BoardValue::ProcessorFan), speed + 500);
}

TEST_F(FanPage, OnlyAFanUnderVoltageControlCanStop) {
  ASSERT_TRUE(EnterSetup());
  // Starts the curve at high temperatures, so that the simulated board stays cool enough for the
  // fan to stop.
  Working().chassis.lower_temperature[1] = 60;
  Working().chassis.middle_temperature[1] = 65;
  machine.Press({SCAN_F6, SCAN_LEFT, SCAN_LEFT, SCAN_LEFT});
  EXPECT_EQ(Node(FanNode::Variant).shown_state, WidgetState::Disabled) << "until a fan is chosen";
  SavePicture("fans_choosing");
  machine.Press(host::kEnter);
  EXPECT_EQ(Node(FanNode::FanStop).shown_state, WidgetState::Disabled);

  Click(ButtonOf(FanProfile::Manual));
  machine.Press({SCAN_RIGHT, host::kEnter});
  // Choosing the stop changes nothing in the working copy until Apply.
  EXPECT_EQ(Working().chassis.allow_stop, 0);
  SavePicture("fans_stop");
  Click(FanNode::Apply);
  EXPECT_EQ(Working().chassis.allow_stop, 1);
  EXPECT_TRUE(machine.RunUntil([] { return ReadBoardValue(BoardValue::ChassisFan) == 0; }));

  // Changing the variant acts at once, without Apply. It keeps the manual profile but takes the
  // offer to stop away, and the fan has to turn again.
  ASSERT_TRUE(ClickText("PWM"));
  EXPECT_EQ(Working().chassis.mode, FanControlMode::Pwm);
  EXPECT_EQ(Working().chassis.profile, FanProfile::Manual);
  EXPECT_EQ(board::OutputVariant(FanOutputRegisters::kChassisFan), FanVariant::Pwm);
  EXPECT_FALSE(Shows("Fan off"));
  EXPECT_TRUE(machine.RunUntil([] { return ReadBoardValue(BoardValue::ChassisFan) > 0; }));
}

TEST_F(FanPage, OptimizingTakesTheMinimumsThatTheBoardMeasures) {
  ASSERT_TRUE(EnterDashboard());
  ASSERT_TRUE(ClickText("Coolix Control"));
  ASSERT_TRUE(ClickText("Optimize All"));
  // The expected percentages belong to the simulated fans, and differ so that a mix-up of the two
  // slots would show.
  EXPECT_EQ(frontend::FanSlot(FanId::Processor).minimum_duty, frontend::PercentToDuty(15));
  EXPECT_EQ(frontend::FanSlot(FanId::Chassis).minimum_duty, frontend::PercentToDuty(45));
  ASSERT_TRUE(ClickText("Exit (ESC)"));
  EXPECT_TRUE(Shows("Boot Priority"));
}

}  // namespace
