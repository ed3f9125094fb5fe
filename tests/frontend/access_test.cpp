// Every way into setup, its pages and its utilities, with passwords set: each asks for the
// administrator's password, a wrong one stops the machine, and a user gets no further than the
// user's rights allow.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/flow/boot_flow_state.h"
#include "generated/forms/closing_form.h"
#include "generated/forms/closing_form_package.h"
#include "generated/forms/text_pages_package.h"
#include "platform/firmware/variables.h"
#include "protocols/password_variable.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/setup_fixture.h"
#include "uefi/form_browser2.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_database.h"

namespace {

using host::kEnter;

constexpr char16_t kUser[] = u"USR";
constexpr char16_t kAdministrator[] = u"ADM";
constexpr char kAdministratorRow[] = "Administrator Password";
constexpr platform::VariableName kOsIndications{u"OsIndications", kGlobalVariableGuid};
constexpr uint64_t kBootToFirmwareUi = 1;

class Access : public tests::SetupTest {
 public:
  using tests::SetupTest::ClickText;
  using tests::SetupTest::IsInSetup;
  using tests::SetupTest::machine;
  using tests::SetupTest::Shows;

  // Powers on, or on again, and presses the key when POST waits for keys.
  void Boot(std::optional<host::Key> key = {}) {
    std::exchange(booted_, true) ? machine.Restart() : machine.Run();
    if (key && machine.RunUntilLogged("stage wait-begins")) machine.Press(*key);
  }

  void SetPasswords(std::u16string_view user, std::u16string_view administrator) {
    StoredPassword fields[2]{};
    user.copy(fields[0].data(), kMaxPasswordLength);
    administrator.copy(fields[1].data(), kMaxPasswordLength);
    const PasswordVariable record{fields[0], fields[1], QuietBootMode::Logo};
    machine.variables().Set(platform::kVariableOf<PasswordVariable>, platform::kStoredVariable,
                            BytesOf(record));
  }

  // Stick A's loader stands for another driver: it shows its own forms through the browser, or
  // with `all`, every form set there is. `access` answers the callbacks of its forms.
  void LoaderSendsForm(bool all = false, const void* package = forms::text_pages::kPackageList,
                       const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr) {
    const Bytes loader = machine.images().Executable([this, all, package, access](EFI_HANDLE) {
      launches += 'A';
      const platform::DevicePath path = host::VendorPath(kDriverGuid);
      const auto handle = InstalledProtocol::Install(nullptr, path.get());
      std::optional<InstalledProtocol> answers;
      if (access != nullptr) answers = *InstalledProtocol::Install(handle->handle(), access);
      const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
      EFI_HII_HANDLE forms = nullptr;
      database->NewPackageList(database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package),
                               handle->handle(), &forms);
      std::vector<EFI_HII_HANDLE> sent{forms};
      if (all) {
        size_t size = 0;
        database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr);
        sent.resize(size / sizeof(EFI_HII_HANDLE));
        database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, sent.data());
      }
      const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
      sent_form =
          browser->SendForm(browser, sent.data(), sent.size(), nullptr, 0, nullptr, nullptr);
      database->RemovePackageList(database, forms);
      return EFI_ABORTED;
    });
    machine.file_systems().front().Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  }

  void SetFlowCode(boot::BootFlowCode code) {
    machine.variables().Set(boot::kBootFlowVariable, platform::kVolatileVariable, BytesOf(code));
  }

  bool Prompted() { return machine.RunUntilShown(u"Enter Password", 120'000); }

  // Three wrong entries: the machine neither shows setup nor boots, however long it waits.
  void RefusesWrongPasswords() {
    const std::string launched = launches;
    machine.Type(u"usr\rxyz\radm1\r");
    machine.RunFor(60'000);
    EXPECT_TRUE(machine.console().Contains(u"Invalid Password"));
    EXPECT_FALSE(IsInSetup());
    EXPECT_EQ(launches, launched);
  }

  static constexpr Guid kDriverGuid{"2D6F1B84-70C3-4E5A-9B1E-C46A83D5F027"};
  std::optional<EFI_STATUS> sent_form;

 private:
  bool booted_ = false;
};

// How each way in is taken, from power-on, with only the administrator's password set.
struct EntryPath {
  const char* name;
  std::function<void(Access&)> prepare;
  std::function<void(Access&)> start;
  // What the right password opens.
  std::function<bool(Access&)> opened = [](Access&) { return Access::IsInSetup(); };
};

class EntryPaths : public Access, public testing::WithParamInterface<EntryPath> {};

TEST_P(EntryPaths, AskForTheAdministratorsPassword) {
  for (const bool right : {false, true}) {
    SetPasswords(u"", kAdministrator);
    GetParam().prepare(*this);
    GetParam().start(*this);
    ASSERT_TRUE(Prompted()) << (right ? "right" : "wrong");
    if (!right) {
      RefusesWrongPasswords();
      continue;
    }
    machine.Type(u"adm\r");
    EXPECT_TRUE(GetParam().opened(*this));
  }
}

const auto none = [](Access&) {};
const auto press = [](host::Key key) { return [key](Access& test) { test.Boot(key); }; };
const auto power_on = [](Access& test) { test.Boot(); };
const auto flow_code = [](boot::BootFlowCode code) {
  return [code](Access& test) { test.SetFlowCode(code); };
};

INSTANTIATE_TEST_SUITE_P(
    All, EntryPaths,
    testing::Values(
        EntryPath{"DeleteAtPost", none, press(SCAN_DELETE)},
        EntryPath{"BootMenuKey", none, press(SCAN_F8),
                  // Its "Enter Setup" asks no more in the same boot.
                  [](Access& test) {
                    return test.machine.RunUntil([] {
                      return Access::Shows("Please select boot device:");
                    }) && test.ClickText("Enter Setup") &&
                           test.machine.RunUntil([] { return Access::IsInSetup(); });
                  }},
        EntryPath{"OpenSetupCode", flow_code(boot::BootFlowCode::OpenSetup), power_on},
        EntryPath{"ResumeSetupCode", flow_code(boot::BootFlowCode::ResumeSetup), power_on},
        EntryPath{"StartUpErrorCode", flow_code(boot::BootFlowCode::Error), power_on},
        EntryPath{"FirstBootCode", flow_code(boot::BootFlowCode::FirstBoot), power_on},
        EntryPath{"MaintenanceCode", flow_code(boot::BootFlowCode::MaintenancePage), power_on},
        EntryPath{"FirmwareUiCode", flow_code(boot::BootFlowCode::FirmwareUi), power_on},
        EntryPath{"OsIndications",
                  [](Access& test) {
                    test.machine.variables().Set(kOsIndications, platform::kStoredRuntimeVariable,
                                                 BytesOf(kBootToFirmwareUi));
                  },
                  power_on},
        EntryPath{"SendFormFromADriver", [](Access& test) { test.LoaderSendsForm(); }, power_on}),
    [](const testing::TestParamInfo<EntryPath>& info) { return info.param.name; });

}  // namespace

namespace {

// With both passwords set, the user's password at the start gives the user's rights.
class UserRights : public Access {
 protected:
  void BootAsUser(std::optional<host::Key> key = {}) {
    SetPasswords(kUser, kAdministrator);
    Boot();
    ASSERT_TRUE(Prompted());
    machine.Type(u"usr\r");
    if (key && machine.RunUntilLogged("stage wait-begins")) machine.Press(*key);
  }

  // Whether setup or the boot menu comes within a minute.
  bool OpensSetup() {
    return machine.scheduler().RunUntil(
        [] { return IsInSetup() || Shows("Please select boot device:"); }, 60'000);
  }
};

TEST_F(UserRights, NoKeyOrFlowCodeOpensSetupOrTheBootMenu) {
  const struct {
    const char* name;
    std::optional<host::Key> key;
    std::optional<boot::BootFlowCode> code;
  } paths[] = {
      {"Delete", SCAN_DELETE, {}},
      {"F8", SCAN_F8, {}},
      {"open-setup code", {}, boot::BootFlowCode::OpenSetup},
      {"firmware-UI code", {}, boot::BootFlowCode::FirmwareUi},
      {"start-up error code", {}, boot::BootFlowCode::Error},
  };
  for (const auto& path : paths) {
    launches.clear();
    if (path.code) SetFlowCode(*path.code);
    BootAsUser(path.key);
    EXPECT_FALSE(OpensSetup()) << path.name;
  }
}

// Another driver may still show setup to the user, with the user's rights: what the
// administrator's rights guard stays out of reach of keys, pointer and hot keys alike.
TEST_F(UserRights, SetupShownByAnotherDriverKeepsTheAdministratorsRows) {
  LoaderSendsForm(true);
  BootAsUser();
  ASSERT_TRUE(machine.RunUntil([] { return IsInSetup(); }));
  ASSERT_TRUE(GoToTab("Main") && Activate("Security"));
  // The row is there, greyed out: neither the focus nor a click takes it.
  for (int row = 0; row < 4; ++row) {
    machine.Press(SCAN_DOWN);
    EXPECT_NE(FocusedPrompt(), kAdministratorRow);
  }
  ASSERT_TRUE(ClickText(kAdministratorRow));
  machine.RunFor(500);
  EXPECT_FALSE(Shows("Create New Password"));
  EXPECT_NE(FocusedPrompt(), kAdministratorRow);
  // Optimised defaults and a save leave the administrator's settings, the boot logo among them,
  // and both passwords as they were.
  machine.Press({SCAN_F5, kEnter, SCAN_F10});
  EXPECT_FALSE(Shows("Boot Logo Display [Standard]->[Auto]"));
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  const auto stored =
      machine.variables().GetAs<PasswordVariable>(platform::kVariableOf<PasswordVariable>);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->quiet_boot, QuietBootMode::Logo);
  EXPECT_NE(stored->administrator, StoredPassword{});
  EXPECT_NE(stored->user, StoredPassword{});
}

}  // namespace

namespace {

// Esc at the top of forms that another driver sent asks to leave, and Ok goes back to that driver
// rather than to the Start page.
TEST_F(Access, EscAtTheTopOfSentFormsGoesBackToTheirDriver) {
  LoaderSendsForm();
  Boot();
  ASSERT_TRUE(machine.RunUntil([] { return IsInSetup(); }));
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(Shows("Quit without saving?"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([this] { return sent_form.has_value(); }));
  EXPECT_EQ(*sent_form, EFI_SUCCESS);
}

// The driver of the closing form: its button asks the browser to close the form, keeping or
// dropping what was changed in it.
struct ClosingDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
  explicit ClosingDriver(EFI_BROWSER_ACTION_REQUEST request)
      : EFI_HII_CONFIG_ACCESS_PROTOCOL{NoConfig, NoRoute, Answer}, close_request(request) {}

  static EFI_STATUS EFIAPI NoConfig(const Self*, const char16_t* request, const char16_t** progress,
                                    char16_t**) {
    *progress = request;
    return EFI_NOT_FOUND;
  }
  static EFI_STATUS EFIAPI NoRoute(const Self*, const char16_t* config, const char16_t** progress) {
    *progress = config;
    return EFI_NOT_FOUND;
  }
  static EFI_STATUS EFIAPI Answer(const Self* self, EFI_BROWSER_ACTION action, uint16_t question,
                                  uint8_t, EFI_IFR_TYPE_VALUE*,
                                  EFI_BROWSER_ACTION_REQUEST* request) {
    if (question != static_cast<uint16_t>(forms::closing_form::QuestionId::Close)) {
      return EFI_UNSUPPORTED;
    }
    if (action == EFI_BROWSER_ACTION_CHANGED) {
      *request = static_cast<const ClosingDriver*>(self)->close_request;
    }
    return EFI_SUCCESS;
  }

  EFI_BROWSER_ACTION_REQUEST close_request;
};

// A sent form that closes itself at its top page leads back to its driver as Esc does; the
// switch flipped on it is kept in the driver's variable only when the form submits it.
TEST_F(Access, SentFormsThatCloseThemselvesGoBackToTheirDriver) {
  using forms::closing_form::Kept;
  for (const auto& [request, kept] : {std::pair{EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, 0},
                                      std::pair{EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, 1}}) {
    SCOPED_TRACE(request);
    const ClosingDriver driver(request);
    machine.variables().Set(platform::kVariableOf<Kept>, platform::kStoredVariable,
                            BytesOf(Kept{}));
    sent_form.reset();
    LoaderSendsForm(false, forms::closing_form::kPackageList, &driver);
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return IsInSetup(); }));
    ASSERT_TRUE(Activate("Kept"));
    ASSERT_EQ(ValueOf("Kept"), "On");
    ASSERT_TRUE(Activate("Close"));
    ASSERT_TRUE(Shows("Quit without saving?"));
    machine.Press(host::kEnter);
    ASSERT_TRUE(machine.RunUntil([this] { return sent_form.has_value(); }));
    EXPECT_EQ(*sent_form, EFI_SUCCESS);
    const auto stored = machine.variables().GetAs<Kept>(platform::kVariableOf<Kept>);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->on, kept);
  }
}

}  // namespace

namespace {

// The pages read the level that was stored. When it cannot be stored, they show the user's.
TEST_F(Access, ALevelThatCannotBeStoredShowsTheUsersLimits) {
  SetPasswords(u"", kAdministrator);
  Boot(SCAN_DELETE);
  ASSERT_TRUE(Prompted());
  machine.Type(u"adm");
  machine.calls().FailAlways(host::Call::SetVariable, EFI_DEVICE_ERROR);
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilShown(u"The access level could not be stored."))
      << machine.console().Dump();
  machine.calls().Restore(host::Call::SetVariable);
  machine.Press(kEnter);
  ASSERT_TRUE(WaitForSetup());
  ASSERT_TRUE(GoToTab("Main"));
  SavePicture("access_level_not_stored");
  EXPECT_EQ(ValueOf("Access Level"), "User");
}

}  // namespace
