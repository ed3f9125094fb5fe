#include "base/byte_writer.h"
#include "boot/options/option_list.h"
#include "platform/firmware/order_variables.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/setup_fixture.h"

namespace {

// F8 at POST: the boot entries that can boot, and "Enter Setup".
class BootDeviceMenu : public tests::SetupTest {
 protected:
  // Option A, which is disabled, and C boot from stick A, B from stick B; D from a stick that is
  // no longer there.
  void SetUp() override {
    ASSERT_TRUE(EnterSetup());
    for (const boot::BootOption& option : boot::BootOptionList()) {
      platform::DeleteVariable({option.variable_name.c_str(), kGlobalVariableGuid});
    }
    const char sticks[] = {'A', 'B', 'A', 'Z'};
    for (uint16_t number = 0; number < 4; ++number) {
      const platform::DevicePath path = host::UsbPath(sticks[number]);
      const std::u16string name = u"Option " + std::u16string(1, u'A' + number) + u'\0';
      ByteWriter option;
      option.U32(number == 0 ? 0 : boot::LOAD_OPTION_ACTIVE);
      option.U16(path.size());
      option.Append(ElementBytes(name));
      option.Append(path.bytes());
      machine.variables().Set({boot::BootVariableName(number).c_str(), kGlobalVariableGuid},
                              platform::kStoredRuntimeVariable, option.Take());
    }
    const std::vector<uint16_t> order{0, 1, 2, 3};
    machine.variables().Set(boot::kBootOrderVariable, platform::kStoredRuntimeVariable,
                            Copy(ElementBytes(order)));
  }

  // Powers on again with F8, and the menu comes.
  bool OpenMenu() {
    PowerOnAndPress(SCAN_F8);
    launches.clear();
    return machine.RunUntil([] { return Shows("Please select boot device:"); });
  }
};

TEST_F(BootDeviceMenu, ListsWhatCanBootAndBootsTheChoiceFirst) {
  ASSERT_TRUE(OpenMenu());
  EXPECT_FALSE(Shows("Option A"));
  EXPECT_TRUE(Shows("Option B"));
  EXPECT_TRUE(Shows("Option C"));
  EXPECT_TRUE(Shows("Enter Setup"));
  SavePicture("boot_device_menu");
  machine.Press({SCAN_DOWN, host::kEnter});
  ASSERT_TRUE(WaitForSetup());
  EXPECT_EQ(launches.substr(0, 1), "A") << launches;
}

TEST_F(BootDeviceMenu, EscapeBootsTheFirstThatCanBootAndEnterSetupBootsNothing) {
  ASSERT_TRUE(OpenMenu());
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(WaitForSetup());
  EXPECT_EQ(launches.substr(0, 1), "B") << launches;

  ASSERT_TRUE(OpenMenu());
  ASSERT_TRUE(ClickText("Enter Setup"));
  ASSERT_TRUE(WaitForSetup());
  EXPECT_EQ(launches, "");
}

// Nothing else boots in its place: the menu says so and asks again, on the row that was chosen.
TEST_F(BootDeviceMenu, AChoiceWhoseDeviceIsGoneIsToldAndTheMenuComesBack) {
  ASSERT_TRUE(OpenMenu());
  machine.Press({SCAN_DOWN, SCAN_DOWN, host::kEnter});
  ASSERT_TRUE(machine.RunUntil([] { return Shows("could not be started."); }));
  EXPECT_TRUE(Shows("Option D (Not present) could not be started."));
  EXPECT_EQ(launches, "");
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([] { return Shows("Please select boot device:"); }));
  machine.Press(host::kEnter);
  ASSERT_TRUE(
      machine.RunUntil([] { return Shows("Option D (Not present) could not be started."); }));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([] { return Shows("Please select boot device:"); }));
  ASSERT_TRUE(ClickText("Option B (64MB) "));
  machine.RunUntil([&] { return !launches.empty(); });
  EXPECT_EQ(launches.substr(0, 1), "B") << launches;
}

// In setup, the Boot tab's override rows and the dashboard's boot menu keep the row that could not
// start.
TEST_F(BootDeviceMenu, InSetupAChoiceThatCannotStartKeepsItsRow) {
  PowerOnAndPress(SCAN_DELETE);
  ASSERT_TRUE(WaitForSetup() && GoToTab("Boot"));
  const std::string gone = "Option D (Not present) ";
  ASSERT_TRUE(Activate(gone));
  ASSERT_TRUE(machine.RunUntil([] { return Shows("could not be started."); }));
  machine.Press(host::kEnter);
  EXPECT_EQ(FocusedPrompt(), gone);

  machine.Press({SCAN_F7, SCAN_F8});
  ASSERT_TRUE(machine.RunUntil([] { return Shows("Boot Menu"); }));
  machine.Press({SCAN_DOWN, SCAN_DOWN, host::kEnter});
  ASSERT_TRUE(machine.RunUntil([] { return Shows("could not be started."); }));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([] { return !Shows("could not be started."); }));
  launches.clear();
  machine.Press(host::kEnter);
  ASSERT_TRUE(
      machine.RunUntil([] { return Shows("Option D (Not present) could not be started."); }));
  EXPECT_EQ(launches, "");
}

}  // namespace
