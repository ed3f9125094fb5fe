#include "platform/firmware/variables.h"
#include "protocols/oc_settings_variable.h"
#include "protocols/setup_variable.h"
#include "tests/machine/post_fixture.h"

namespace {

constexpr auto kSetup = platform::kVariableOf<SetupVariable>;
constexpr auto kOcSettings = platform::kVariableOf<OcSettingsVariable>;

class SettingsGuard : public PostTest {
 protected:
  // Boots both sticks once, so that the settings are kept as the firmware left them.
  void BootOnce() {
    PowerOn();
    ASSERT_TRUE(RunUntilBooted("AB"));
    setup_ = machine.variables().Get(kSetup);
    oc_settings_ = machine.variables().Get(kOcSettings);
    ASSERT_EQ(setup_.size(), sizeof(SetupVariable));
    ASSERT_EQ(oc_settings_.size(), sizeof(OcSettingsVariable));
  }

  // What an operating system can do with the runtime services.
  void WriteAsOperatingSystem() {
    Bytes setup = setup_;
    setup[100] ^= 0xFF;
    Bytes oc_settings = oc_settings_;
    oc_settings[offsetof(OcSettingsVariable, performance_boost)] = 1;
    machine.variables().Set(kSetup, platform::kStoredRuntimeVariable, setup);
    machine.variables().Set(kOcSettings, platform::kStoredRuntimeVariable, oc_settings);
  }

  // Gives the number of starts that it took.
  int RestartUntilBootFlow() {
    visits.clear();
    machine.Reboot();
    EXPECT_EQ(machine.LoadDrivers(), EFI_SUCCESS);
    int starts = 1;
    if (machine.DidReset()) {
      EXPECT_NE(machine.log().find("settings: 2 put back, 0 failed"), std::string_view::npos)
          << machine.log();
      machine.Reboot();
      ++starts;
    }
    machine.Run();
    EXPECT_TRUE(machine.RunUntilLogged("stage notices")) << machine.log();
    return starts;
  }

  Bytes setup_;
  Bytes oc_settings_;
};

TEST_F(SettingsGuard, AnAdministratorPasswordPutsBackWhatTheSystemWroteAndSaysSo) {
  SetPasswords(u"", u"XYZ", QuietBootMode::Text);
  BootOnce();
  WriteAsOperatingSystem();
  // The board has read them at power-on, so the machine starts again.
  EXPECT_EQ(RestartUntilBootFlow(), 2);
  EXPECT_EQ(machine.variables().Get(kSetup), setup_);
  EXPECT_EQ(machine.variables().Get(kOcSettings), oc_settings_);
  EXPECT_TRUE(machine.console().Contains(u"Settings changed outside setup were put back."))
      << machine.console().Dump() << machine.log();
}

TEST_F(SettingsGuard, WithoutAnAdministratorPasswordTheWritesStay) {
  SetPasswords(u"", u"", QuietBootMode::Text);
  BootOnce();
  WriteAsOperatingSystem();
  EXPECT_EQ(RestartUntilBootFlow(), 1);
  EXPECT_NE(machine.variables().Get(kSetup), setup_);
  EXPECT_NE(machine.variables().Get(kOcSettings), oc_settings_);
  EXPECT_FALSE(machine.console().Contains(u"put back"));
}

// A shell on a stick is outside code too, and its writes do not outlast its return.
TEST_F(SettingsGuard, WhatAReturningLoaderWroteIsPutBackAtOnce) {
  SetPasswords(u"", u"XYZ", QuietBootMode::Text);
  Bytes seen_by_loader;
  const Bytes loader = machine.images().Executable([&](EFI_HANDLE) {
    seen_by_loader = machine.variables().Get(kOcSettings);
    Bytes boosted = seen_by_loader;
    boosted[offsetof(OcSettingsVariable, performance_boost)] = 1;
    Runtime().SetVariable(kOcSettings.name, &kOcSettings.vendor, platform::kStoredRuntimeVariable,
                          boosted.size(), boosted.data());
    visits += 'L';
    return EFI_ABORTED;
  });
  machine.AddFileSystem(host::UsbPath('C')).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  PowerOn();
  // The boot flow goes on to setup only after the loader's return.
  ASSERT_TRUE(RunUntilBooted("ABLS"));
  EXPECT_EQ(machine.variables().Get(kOcSettings), seen_by_loader);
}

}  // namespace
