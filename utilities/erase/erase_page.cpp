#include "utilities/erase/erase_page.h"

#include <algorithm>
#include <optional>

#include "base/services.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/progress_popup.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/setup_variable.h"
#include "utilities/erase/erase_layout.h"
#include "utilities/pages/utility_page.h"

namespace utilities {
namespace {

using namespace frontend;
using engine::GetEngineString;

struct ErasePage {
  ReturnPoint return_point;
  EraseDriveList drives = DiscoverEraseDrives();
  Ref<LayoutNode> page;
};

std::optional<ErasePage>& OpenPage() { return InSession<std::optional<ErasePage>>(); }

// Shows an estimate, once a second, while an erase command blocks everything else.
class EraseProgress {
 public:
  EraseProgress(const EraseDrive& drive, const std::u16string& message)
      : total_seconds_(drive.erase_seconds) {
    OpenProgressPopup(GetEngineString(StringId::SecureEraseTitle).c_str(), message.c_str());
    timer_ = Event::Timer(TimerPeriodic, Seconds(1), OnSecond, this, TPL_NOTIFY).value_or({});
  }
  EraseProgress(const EraseProgress&) = delete;
  EraseProgress& operator=(const EraseProgress&) = delete;
  ~EraseProgress() {
    timer_.Close();
    UpdateProgressPopup(nullptr, nullptr, kComplete);
    CloseProgressPopup();
  }

 private:
  static constexpr uint64_t kComplete = 100;

  static void EFIAPI OnSecond(EFI_EVENT /*event*/, void* context) {
    auto& self = *static_cast<EraseProgress*>(context);
    const uint64_t percent = ++self.seconds_ * kComplete / self.total_seconds_;
    UpdateProgressPopup(nullptr, nullptr, std::min(percent, kComplete));
  }

  uint64_t total_seconds_;
  uint64_t seconds_ = 0;
  Event timer_;
};

std::u16string NameOf(const EraseDrive& drive) {
  const std::u16string_view port = platform::Trim(drive.port);
  return platform::WideSPrint(u"%s%s%s (%s)", port, port.empty() ? u"" : u"  ", drive.model,
                              drive.size);
}

// Each question names the drive that it is about.
void Confirm(const EraseDrive& drive, StringId question, std::function<void()> confirmed) {
  ShowConfirmDialog(NameOf(drive), GetEngineString(question), {std::move(confirmed)});
}

void RestartAndResume() {
  platform::WriteVariableAs(kSecureEraseFlag, platform::kStoredRuntimeVariable, uint8_t{1});
  ResetMachineNow();
}

void ShowSecureEraseResult(const EraseDrive& drive, EraseResult result) {
  switch (result) {
    case EraseResult::Erased:
      ShowMessageBoxByIds(StringId::SecureEraseTitle, StringId::EraseCompleted);
      return Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    case EraseResult::Frozen:
      return Confirm(drive, StringId::EraseFrozenNotice, RestartAndResume);
    case EraseResult::Refused:
      ShowPromptDialog(NameOf(drive), GetEngineString(StringId::EraseUnsupported), BoxType::Ok);
      return;
    default:
      ShowPromptDialog(NameOf(drive), GetEngineString(StringId::EraseStopped), BoxType::Ok);
  }
}

EraseResult RunSecureErase(EraseDrive& drive) {
  const EraseProgress progress(drive, NameOf(drive));
  return drive.SecureEraseDrive();
}

void ConfirmSecureErase(EraseDrive& drive) {
  if (drive.state == EraseState::Frozen) return ShowSecureEraseResult(drive, EraseResult::Frozen);
  Confirm(drive, StringId::EraseLastWarning,
          [&drive] { ShowSecureEraseResult(drive, RunSecureErase(drive)); });
}

void OnEraseDriveChosen(EraseDrive& drive) {
  KeepFocus();
  if (drive.state == EraseState::NotSupported) {
    return ShowSecureEraseResult(drive, EraseResult::Refused);
  }
  const bool ready = drive.state == EraseState::Ready;
  Confirm(drive, ready ? StringId::EraseDriveQuestion : StringId::EraseGuardedDriveQuestion,
          [&drive] { ConfirmSecureErase(drive); });
}

void LeaveSecureErasePrompt() {
  KeepFocus();
  if (!AskYesNo(StringId::SecureEraseTitle, StringId::LeaveSecureEraseQuestion)) return;
  OpenPage()->return_point.Restore();
  OpenPage().reset();
}

}  // namespace

void OpenSecureErasePage() {
  const auto setup = platform::ReadRecordVariable<SetupVariable>();
  if (!setup || setup->sata_mode != SataMode::Ahci) {
    ShowMessageBoxByIds(StringId::SecureEraseTitle, StringId::EraseNeedsAhci);
    return;
  }
  if (!OpenPage()) {
    ErasePage& erase = OpenPage().emplace(ErasePage());
    erase.page = BuildSecureErasePage(erase.drives, OnEraseDriveChosen, LeaveSecureErasePrompt);
  }
  SetMainPage(OpenPage()->page.get());
  ShowMainPage();
}

void ReadSecureEraseRequest() {
  if (platform::ReadVariableAs<uint8_t>(kSecureEraseFlag).value_or(0) != 0) {
    engine::State().setup_requested = true;
  }
}

}  // namespace utilities
