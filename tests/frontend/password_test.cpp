/*
 * Checks the password pages of setup: the administrator password is refused, set, asked for at
 * POST and cleared, and a locked drive takes no new master password. Answer fills in a page and
 * confirms it, and StoredAnswer fetches the bytes that the engine then holds. LockedDrive plays
 * the drive's side of the protocol and notes whether a password change ever reached it.
 */
#include <algorithm>

#include "engine/model/control_record.h"
#include "engine/model/engine_variable.h"
#include "engine/variables/question_value.h"
#include "frontend/password/password_check.h"
#include "platform/text/strings.h"
#include "protocols/drive_security.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;

constexpr char kPassword[] = "Administrator Password";
// The administrator's answer fills bytes 40 to 79 of the Passwords variable.
constexpr size_t kAdministratorOffset = 40;
constexpr size_t kPasswordWidth = 40;

class PasswordPage : public tests::SetupTest {
 protected:
  // Fills the fields that the page shows, in order, and chooses "Ok".
  void Answer(const std::vector<std::u16string>& fields) {
    ASSERT_TRUE(Activate(kPassword));
    ASSERT_TRUE(Shows("Enter Password"));
    // Tab goes on to the next field, and fields without a text stay empty: a single text gives the
    // current password and no new one.
    for (const std::u16string& text : fields) {
      machine.Type(text);
      machine.Press(u'\t');
    }
    ASSERT_TRUE(ClickText("Ok"));
  }

  static Bytes StoredAnswer() {
    Bytes answer(kPasswordWidth);
    // This reads the engine's copy, which an accepted answer reaches before any save with F10.
    engine::GetQuestionValue(engine::EngineVariable::Passwords, kAdministratorOffset, answer);
    return answer;
  }
};

TEST_F(PasswordPage, SetsChecksAndClearsTheAdministratorPassword) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Main") && Activate("Security"));
  ASSERT_TRUE(Activate(kPassword));
  EXPECT_FALSE(Shows("Enter Current Password"));
  EXPECT_TRUE(Shows("Create New Password"));
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_EQ(FocusedPrompt(), kPassword);

  // Too short, or not confirmed.
  for (const std::vector<std::u16string>& fields :
       {std::vector<std::u16string>{u"ab", u"ab"}, {u"abc", u"abd"}}) {
    Answer(fields);
    EXPECT_TRUE(Shows("Invalid Password"));
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("Create New Password"));
    ASSERT_TRUE(ClickText("Cancel"));
  }
  Answer({u"abc", u"abc"});
  EXPECT_EQ(ValueOf(kPassword), "Installed");
  EXPECT_NE(StoredAnswer(), Bytes(kPasswordWidth));
  machine.Press({SCAN_F10, kEnter});
  ASSERT_TRUE(machine.RunUntilReset());

  PowerOnAndPress(SCAN_DELETE);
  ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
  machine.Type(u"ABC\r");
  ASSERT_TRUE(WaitForSetup() && GoToTab("Main") && Activate("Security"));

  // The second case leaves out the current password, while the new one is long enough and repeated
  // correctly, so only the missing one can be the reason.
  const struct {
    std::vector<std::u16string> fields;
    const char* answer;
  } refusals[] = {
      {{u"abd"}, "Invalid Current Password. Retry?"},
      // A password that is set has to be given first.
      {{u"", u"xyz", u"xyz"}, "Invalid Password"},
  };
  for (const auto& [fields, answer] : refusals) {
    Answer(fields);
    EXPECT_TRUE(Shows(answer));
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("Enter Current Password"));
    ASSERT_TRUE(ClickText("Cancel"));
  }

  // With both new fields left empty, the right current password asks for the old one to be
  // cleared.
  Answer({u"abc"});
  EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
  machine.Press(kEnter);
  EXPECT_EQ(StoredAnswer(), Bytes(kPasswordWidth));
  EXPECT_EQ(ValueOf(kPassword), "Not Installed");

  // One that cannot be read counts as set, so that nobody replaces it without knowing it.
  const engine::ControlRecord unreadable{.type = engine::ControlType::Password,
                                         .variable = static_cast<engine::EngineVariable>(0x7FFF)};
  EXPECT_TRUE(frontend::CurrentPasswordExists(unreadable));
}

// A drive that is locked by a user password, and would take any password it were given.
struct LockedDrive : DRIVE_SECURITY_PROTOCOL {
  LockedDrive() : DRIVE_SECURITY_PROTOCOL{} {
    ReadStatus = [](Self*, uint16_t* status) EFIAPI {
      *status = kSupported | kEnabled | kLocked;
      return EFI_SUCCESS;
    };
    ReadPasswordFlags = [](Self*, uint32_t* flags) EFIAPI {
      *flags = kUserPasswordSet;
      return EFI_SUCCESS;
    };
    // The call would succeed, so the refusal has to come from setup itself; changed tells whether
    // the call was made.
    SetPassword = [](Self* self, DrivePasswordKind, const char*, uint16_t) EFIAPI {
      // A lambda without captures is a plain function pointer, so the object is reached through
      // self, the base of this LockedDrive.
      static_cast<LockedDrive*>(self)->changed = true;
      return EFI_SUCCESS;
    };
    Unlock = [](Self*, DrivePasswordKind, const char*) EFIAPI { return EFI_DEVICE_ERROR; };
    Freeze = [](Self*) EFIAPI { return EFI_SUCCESS; };
    platform::StoreText(u"Vault 9", model);
  }
  bool changed = false;
};

TEST_F(PasswordPage, ALockedDriveSaysWhyItTakesNoMasterPassword) {
  LockedDrive drive;
  machine.handles().Install<DRIVE_SECURITY_PROTOCOL>(
      &drive, machine.handles().AddDevice(host::SataPath(0)));
  // This protocol has no interface: its presence alone is the signal, and it is installed before
  // the machine runs.
  machine.handles().Install(kSecurityStartGuid, nullptr);
  machine.Run();
  ASSERT_TRUE(machine.RunUntilShown(u"Enter User password:"));
  // Esc and Enter pass the prompt without a password, so the drive is still locked when setup
  // opens.
  machine.Press({SCAN_ESC, kEnter});
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  machine.Press(SCAN_DELETE);
  ASSERT_TRUE(WaitForSetup() && GoToTab("Main") && Activate("Security") &&
              Activate("HDD0:Vault 9") && Activate("Set Master Password"));
  // Both fields get the same text, so the refusal cannot be for a mismatch.
  for (const std::u16string_view text : {u"new", u"new"}) {
    machine.Type(text);
    machine.Press(u'\t');
  }
  ASSERT_TRUE(ClickText("Ok"));
  EXPECT_TRUE(Shows("The drive is locked. Unlock it with its password first."));
  SavePicture("locked_drive_master_password");
  machine.Press(kEnter);
  EXPECT_FALSE(drive.changed);
}

}  // namespace
