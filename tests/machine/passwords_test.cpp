#include "boot/security/passwords.h"

#include "boot/security/drive_security.h"
#include "engine/hii/strings.h"
#include "engine/model/control_record.h"
#include "platform/text/strings.h"
#include "tests/machine/post_fixture.h"

namespace {

class Passwords : public PostTest {
 protected:
  void PowerOnToPrompt(std::u16string_view prompt) {
    PowerOn();
    ASSERT_TRUE(machine.RunUntilShown(prompt)) << machine.console().Dump();
  }

  static constexpr platform::VariableName kSystemAccess{
      u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")};

  std::optional<uint8_t> SystemAccess() {
    return machine.variables().GetAs<uint8_t>(kSystemAccess);
  }
};

// An operating system may have left one behind, stored and with runtime access.
TEST_F(Passwords, TheAdministratorsLevelHoldsWhateverSystemAccessWasLeft) {
  SetPasswords(u"ABC", u"XYZ");
  machine.variables().Set(kSystemAccess, platform::kStoredRuntimeVariable, Bytes{1});
  PowerOnToPrompt(u"Enter Password");
  machine.Type(u"xyz\r");
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  EXPECT_EQ(SystemAccess(), 0);
  EXPECT_EQ(machine.variables().Find(kSystemAccess)->attributes, platform::kVolatileVariable);
  EXPECT_EQ(engine::GetAccessLevel(), engine::AccessLevel::Administrator);
}

TEST_F(Passwords, ALevelThatCannotBeStoredLeavesTheUsersLimits) {
  SetPasswords(u"ABC", u"XYZ");
  PowerOnToPrompt(u"Enter Password");
  machine.Type(u"xyz");
  machine.calls().Fail(host::Call::SetVariable, EFI_DEVICE_ERROR, 1);
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilShown(u"The access level could not be stored."))
      << machine.console().Dump() << machine.log();
  machine.calls().Restore(host::Call::SetVariable);
  EXPECT_EQ(engine::GetAccessLevel(), engine::AccessLevel::User);
}

TEST_F(Passwords, AUserBootsButCannotEnterSetup) {
  SetPasswords(u"ABC", u"XYZ");
  PowerOnToPrompt(u"Enter Password");
  for (int escape = 0; escape < 4; ++escape) machine.Press(SCAN_ESC);
  machine.Type(u"abd\bc");
  EXPECT_TRUE(machine.console().Contains(u"*** ") && !machine.console().Contains(u"****"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  EXPECT_EQ(SystemAccess(), 1);
  machine.Press(SCAN_DELETE);
  ASSERT_TRUE(machine.RunUntilShown(u"No option to boot to."));
  EXPECT_EQ(visits, "AB");
}

TEST_F(Passwords, TheAdministratorsEncodedPasswordOpensSetup) {
  std::u16string encoded = u"xyz";
  encoded.resize(kMaxPasswordLength);
  boot::EncodePassword(encoded);
  EXPECT_EQ(encoded.find(u'X'), std::u16string::npos);
  SetPasswords(u"ABC", encoded);
  PowerOnToPrompt(u"Enter Password");
  machine.Type(u"xYz\r");
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  EXPECT_EQ(SystemAccess(), 0);
  machine.Press(SCAN_DELETE);
  RunUntilBooted("S");
}

TEST_F(Passwords, AUserPasswordAloneMakesItsHolderTheAdministrator) {
  SetPasswords(u"ABC", u"");
  PowerOnToPrompt(u"Enter Password");
  machine.Type(u"abc\r");
  ASSERT_TRUE(machine.RunUntilLogged("stage administrator-accepted"));
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  EXPECT_EQ(SystemAccess(), 0);
  machine.Press(SCAN_DELETE);
  RunUntilBooted("S");
}

TEST_F(Passwords, ThreeWrongEntriesStopTheMachine) {
  SetPasswords(u"ABC", u"");
  PowerOnToPrompt(u"Enter Password");
  // An empty entry equals the administrator's empty field, and must not pass for it.
  machine.Type(u"\r\rab\r\rabcd\r");
  EXPECT_TRUE(machine.console().Contains(u"Invalid Password"));
  machine.Type(u"\rabc\r");
  machine.RunFor(30'000);
  EXPECT_EQ(visits, "");
  EXPECT_EQ(SystemAccess(), std::nullopt);
  EXPECT_EQ(Logged("status 80000002 03051001"), 1U);
}

// Locked with the password "ABC".
struct FakeDrive : DRIVE_SECURITY_PROTOCOL {
  static FakeDrive& Of(Self* self) { return *static_cast<FakeDrive*>(self); }

  explicit FakeDrive(std::string& log) : DRIVE_SECURITY_PROTOCOL{}, visits(log) {
    ReadStatus = [](Self* self, uint16_t* status) EFIAPI {
      *status = Of(self).status;
      return EFI_SUCCESS;
    };
    Unlock = [](Self* self, DrivePasswordKind kind, const char* password) EFIAPI {
      if (kind != DrivePasswordKind::User || std::string_view(password) != "ABC")
        return EFI_DEVICE_ERROR;
      Of(self).status &= ~kLocked;
      return EFI_SUCCESS;
    };
    SetPassword = [](Self*, DrivePasswordKind, const char*, uint16_t)
                      EFIAPI { return EFI_UNSUPPORTED; };
    Freeze = [](Self* self) EFIAPI {
      Of(self).visits += 'F';
      return EFI_SUCCESS;
    };
    platform::StoreText(u"Vault 9   ", model);
  }

  std::string& visits;
  uint16_t status = kSupported | kEnabled | kLocked;
};

class DrivePasswords : public Passwords {
 protected:
  DrivePasswords() {
    machine.handles().Install<DRIVE_SECURITY_PROTOCOL>(
        &drive, machine.handles().AddDevice(host::SataPath(0)));
    machine.handles().Install(kSecurityStartGuid, nullptr);
  }

  FakeDrive drive{visits};
};

TEST_F(DrivePasswords, UnlockTheDriveWhichIsFrozenBeforeTheFirstLaunch) {
  PowerOnToPrompt(u"HDD0:Vault 9");
  machine.Type(u"no\r");
  EXPECT_TRUE(machine.console().Contains(u"Invalid Password"));
  machine.Type(u"\rabc\r");
  RunUntilBooted("FABS");
  EXPECT_EQ(drive.status & FakeDrive::kLocked, 0);

  // Unsupported would tell the caller to store the text itself.
  const engine::ControlRecord question{.variable = engine::EngineVariable::DriveSecurity};
  EXPECT_EQ(boot::CommitHddPassword(question, u"new"), EFI_DEVICE_ERROR);
}

TEST_F(DrivePasswords, EscapeLeavesTheDriveLockedAndTheBootGoesOn) {
  PowerOnToPrompt(u"Enter User password:");
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(machine.console().Contains(u"Invalid Password. HDD is Locked"));
  machine.Press(host::kEnter);
  RunUntilBooted("FAB");
  EXPECT_EQ(Logged("status 80000002 03051004"), 1U);
}

TEST_F(DrivePasswords, ThreeWrongPasswordsLeaveTheDriveLocked) {
  PowerOnToPrompt(u"Enter User password:");
  machine.Type(u"one\r");
  EXPECT_TRUE(machine.console().Contains(u"Invalid Password"));
  machine.Type(u"\rtwo\r");
  EXPECT_FALSE(machine.console().Contains(u"HDD is Locked"));
  machine.Type(u"\rthree\r");
  EXPECT_TRUE(machine.console().Contains(u"Invalid Password. HDD is Locked"));
  machine.Press(host::kEnter);
  RunUntilBooted("FAB");
  EXPECT_EQ(Logged("status 80000002 03051004"), 1U);
  EXPECT_NE(drive.status & FakeDrive::kLocked, 0);
}

TEST_F(DrivePasswords, ADriveWithoutAttemptsLeftIsNotAskedAndStaysLocked) {
  drive.status |= FakeDrive::kAttemptsExpired;
  PowerOnToPrompt(u"Power-off the system and then power it on to unlock the drive");
  EXPECT_FALSE(machine.console().Contains(u"Enter User password:"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilShown(u"Invalid Password. HDD is Locked"));
  machine.Press(host::kEnter);
  RunUntilBooted("FAB");
  EXPECT_EQ(Logged("status 80000002 03051004"), 1U);
}

}  // namespace
