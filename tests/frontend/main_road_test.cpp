#include "tests/support/setup_fixture.h"

namespace {

using MainRoad = tests::SetupTest;

TEST_F(MainRoad, AChangeIsStoredOnlyByTheSaveAndOutlivesTheReset) {
  ASSERT_TRUE(EnterSetup());
  EXPECT_EQ(PageTitle(), "Main");
  SavePicture("main");
  ASSERT_TRUE(GoToTab("Boot"));
  SavePicture("boot");
  EXPECT_NE(FindRow("Next Boot After Power Loss"), nullptr);
  ASSERT_TRUE(Choose("Fast Boot", "Disabled"));
  EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
  EXPECT_EQ(FindRow("Next Boot After Power Loss"), nullptr);
  EXPECT_EQ(StoredSetup().fast_boot, 1);
  ASSERT_TRUE(Activate("Boot Configuration"));
  machine.Press({SCAN_DOWN, host::kEnter});
  SavePicture("boot_configuration");
  machine.Press({SCAN_ESC, SCAN_ESC});
  ASSERT_TRUE(GoToTab("Advanced"));
  SavePicture("advanced");

  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(StoredSetup().fast_boot, 0);
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Boot"));
  EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
}

TEST_F(MainRoad, ATypedNumberIsCheckedKeptToItsStepAndSaved) {
  const std::string frequency = "CPU Fixed Frequency (kHz)";
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(Activate("Voltage Regulator"));
  ASSERT_TRUE(Choose("CPU Switching Frequency", "Manual"));
  ASSERT_EQ(ValueOf(frequency), "300");

  ASSERT_TRUE(Fill(frequency, "510"));
  EXPECT_TRUE(Shows("ERROR"));
  EXPECT_TRUE(Shows("Invalid Input Range"));
  machine.Press(host::kEnter);
  EXPECT_EQ(ValueOf(frequency), "300");

  ASSERT_TRUE(Fill(frequency, "380"));
  EXPECT_EQ(ValueOf(frequency), "350");
  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(Activate("Voltage Regulator"));
  EXPECT_EQ(ValueOf(frequency), "350");
}

}  // namespace
