#include "boot/flow/boot_flow_state.h"
#include "boot/launch/special_action.h"
#include "boot/save/discard.h"
#include "boot/save/load_defaults.h"
#include "boot/save/save.h"
#include "boot/security/drive_security.h"
#include "driver/wiring/wiring.h"
#include "engine/links.h"
#include "engine/state.h"
#include "frontend/actions/hot_keys.h"
#include "textui/browser/application.h"
#include "textui/links.h"

namespace driver {
namespace {

using engine::ControlRecord;
using textui::RunningApplication;

// From this depth of boot flows on, an outer one still has the application on its stack.
constexpr size_t kSharedApplicationNesting = 3;

class TextBrowser : public engine::TextBrowserLink {
 public:
  bool IsRunning() const override { return RunningApplication() != nullptr; }

  void RequestRedraw() override {
    if (IsRunning()) RunningApplication()->RequestRedraw();
  }

  void RebuildAndShowPage(uint16_t page) override {
    if (IsRunning()) RunningApplication()->RebuildAndShowPage(page);
  }

  void ReleaseApplication() override {
    if (boot::FlowState().nesting < kSharedApplicationNesting) textui::RegisterApplication(nullptr);
    if (IsRunning()) RunningApplication()->SetExitResult(false);
  }
};

class BrowserHost : public textui::BrowserHost {
 public:
  bool ConfirmReloadSetupValues() override { return boot::ConfirmReloadSetupValues(); }
  void ReloadSetupValues() override { boot::ReloadSetupValues(boot::Ask::Yes); }

  bool SaveSetupValues(const PromptDescriptor& prompt,
                       const engine::PageRecord* shown_page) override {
    return boot::SaveSetupValues(&prompt, shown_page);
  }

  void LoadSetupDefaults(const engine::VariableCache& defaults,
                         const PromptDescriptor* prompt) override {
    boot::LoadSetupDefaults(defaults, prompt);
  }

  bool HandleSpecialControlAction(ControlRecord& link) override {
    const boot::SpecialActionOutcome outcome = boot::HandleSpecialControlAction(link);
    if (outcome.exit_with_reset) engine::State().reset_required = true;
    return outcome.exit || outcome.exit_with_reset;
  }

  bool IsTableHotKey(const KeyRecord& key) override { return frontend::IsTableHotKey(key); }
  void RunHotKey(const KeyRecord& key) override { frontend::DispatchHotKey(key); }

  bool HasDrivePassword(const ControlRecord& question) override {
    return !IsError(boot::HddPasswordCheck(question, {}, boot::PasswordTrial::OnlyWhetherSet));
  }

  bool TryDrivePassword(const ControlRecord& question, std::u16string_view text) override {
    return !IsError(boot::HddPasswordCheck(question, text, boot::PasswordTrial::Unlock));
  }

  EFI_STATUS CommitHddPassword(const ControlRecord& question, std::u16string_view text) override {
    return boot::CommitHddPassword(question, text);
  }

  void RefreshDriveStatus() override { boot::RefreshHddSecurityStatus(); }
};

}  // namespace

void ConnectTextBrowser() {
  engine::Links().text_browser = std::make_unique<TextBrowser>();
  textui::SetBrowserHost(std::make_unique<BrowserHost>());
}

}  // namespace driver
