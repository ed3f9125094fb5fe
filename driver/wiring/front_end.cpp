#include "boot/links.h"
#include "driver/wiring/wiring.h"
#include "engine/links.h"
#include "engine/variables/variable_cache.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/bridge/special_actions.h"
#include "frontend/dialogs/text_entry_popup.h"
#include "frontend/session/display.h"
#include "frontend/session/launcher.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_start.h"
#include "gui/core/application.h"
#include "gui/scene/root_view.h"

namespace driver {
namespace {

class FrontEndForEngine final : public engine::FrontEndLink {
 public:
  EFI_STATUS RunGraphicalSetup() override { return frontend::RunGraphicalSetup(); }

  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) override {
    frontend::HandleBrowserActionRequest(request);
    return EFI_SUCCESS;
  }

  void ShowDriverConsole() override { frontend::ShowDriverConsole(); }
  void HideDriverConsole() override { frontend::HideDriverConsole(); }
};

// Other drivers keep SETUP_ACCESS_PROTOCOL after setup has ended, when there is no screen.
class FrontEndForBoot final : public boot::FrontEndLink {
 public:
  void CheckSetupEntryRequests() override { frontend::CheckSetupEntryRequests(); }
  void EnterSetupSession() override { frontend::EnterSetupSession(); }

  void RunExitAction(uint8_t code) override {
    if (gui::IsScreenOpen()) frontend::RunExitAction(static_cast<frontend::ExitAction>(code));
  }

  uint64_t EditKeyState() const override {
    return static_cast<uint64_t>(gui::GetGuiApplication().GetEditKeyState());
  }

  EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt,
                                 char16_t* text, size_t max_length) override {
    if (!gui::IsScreenOpen()) return EFI_NOT_READY;
    return frontend::ShowTextEntryDialog(strings, title, prompt, text, max_length);
  }
};

}  // namespace

void ConnectFrontEnd() {
  engine::Links().front_end = std::make_unique<FrontEndForEngine>();
  boot::Links().front_end = std::make_unique<FrontEndForBoot>();
}

}  // namespace driver
