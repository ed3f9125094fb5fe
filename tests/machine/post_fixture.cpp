#include "tests/machine/post_fixture.h"

#include "boot/links.h"
#include "engine/state.h"
#include "platform/firmware/keyboard.h"
#include "protocols/post_timeout.h"

namespace {

class CountingSetup : public engine::FrontEndLink {
 public:
  CountingSetup(std::string& visits, PostState& state) : visits_(visits), state_(state) {}

  EFI_STATUS RunGraphicalSetup() override {
    visits_ += 'S';
    state_ = engine::State().post_state;
    while (platform::ReadKeyCode().value_or({}).character != CHAR_CARRIAGE_RETURN) {
    }
    return EFI_SUCCESS;
  }
  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST) override { return EFI_SUCCESS; }

 private:
  std::string& visits_;
  PostState& state_;
};

}  // namespace

PostTest::PostTest() {
  for (const char stick : {'A', 'B'}) {
    const Bytes loader = machine.images().Executable([this, stick](EFI_HANDLE) {
      visits += stick;
      Boot().Stall(1000);
      return EFI_ABORTED;
    });
    machine.AddFileSystem(host::UsbPath(stick)).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  }
  SetTimeout(2);
}

void PostTest::SetTimeout(uint16_t seconds) {
  machine.variables().Set(platform::kVariableOf<PostTimeout>, platform::kStoredRuntimeVariable,
                          BytesOf(seconds));
}

void PostTest::SetPasswords(std::u16string_view user, std::u16string_view administrator,
                            QuietBootMode quiet_boot) {
  StoredPassword fields[2]{};
  user.copy(fields[0].data(), kMaxPasswordLength);
  administrator.copy(fields[1].data(), kMaxPasswordLength);
  const PasswordVariable record{fields[0], fields[1], quiet_boot};
  machine.variables().Set(platform::kVariableOf<PasswordVariable>, platform::kStoredVariable,
                          BytesOf(record));
}

void PostTest::PowerOn() {
  ASSERT_EQ(machine.LoadDrivers(), EFI_SUCCESS);
  engine::Links().front_end = std::make_unique<CountingSetup>(visits, state_in_setup);
  machine.Run();
}

void PostTest::PowerOnAndWaitForKeys() {
  PowerOn();
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
}

bool PostTest::RunUntilBooted(std::string_view sticks) {
  machine.RunUntil([&] { return visits.size() >= sticks.size(); });
  EXPECT_EQ(visits.substr(0, sticks.size()), sticks) << machine.log();
  return visits.starts_with(sticks);
}

size_t PostTest::Logged(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; (at = machine.log().find(text, at)) != std::string_view::npos; ++at) ++count;
  return count;
}
