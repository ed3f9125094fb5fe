#include "frontend/bridge/special_actions.h"

#include "boot/flow/boot_flow_state.h"
#include "boot/launch/launch.h"
#include "boot/launch/special_action.h"
#include "boot/options/boot_entries.h"
#include "engine/hii/strings.h"
#include "engine/model/special_conditions.h"
#include "engine/state.h"
#include "engine/storage/question_storage.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/display.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/scene/root_view.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace frontend {
namespace {

// Settings that need a reset must take effect before anything is started.
bool MayLaunch() {
  if (engine::State().reset_required) ExitActionSaveAndReset();
  return !engine::State().reset_required && !boot::FlowState().stay_in_setup;
}

void ReturnFromLaunch() {
  RefreshNow(MainPage());
  ShowMainPage();
}

void LaunchFile(const engine::ListVarstoreRecord& list) {
  if (!MayLaunch()) return;
  bool launched = false;
  {
    const ScopedLaunch launch;
    launched = (list.launches_firmware_file && !IsError(boot::LaunchFirmwareFile(list.guid))) ||
               (list.launches_paths && !IsError(boot::LaunchFirstOfFiles(list.paths)));
  }
  if (launched) return ReturnFromLaunch();
  ShowConfirmDialog({StringId::Warning, StringId::ShellNotLaunched});
}

// The answers stay on the page when its driver refuses them.
bool SubmitPage(const engine::PageRecord& page) {
  const EFI_STATUS status = engine::WriteBackPageValues(page.index);
  if (!IsError(status)) return true;
  ShowMessageBoxIdText(StringId::SaveFailed,
                       platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                                            GetPageTitle(page), status));
  return false;
}

void DiscardPage(const engine::PageRecord& page) {
  engine::ReloadPageValues(page.index);
  engine::State().values_reloaded = true;
}

}  // namespace

bool RunSpecialControlAction(engine::ControlRecord& control) {
  const auto condition = engine::FindConditionVarstore(control);
  if (!condition || condition->value == engine::kNoConditionValue) return false;
  const engine::ListVarstoreRecord& list = *condition->list;
  if (!list.acts_by_role) {
    if (!list.launches_firmware_file && !list.launches_paths) return false;
    LaunchFile(list);
  } else if (list.role == engine::ListRole::BootOptions) {
    BootEntryNow(condition->value);
  } else if (list.role == engine::ListRole::ExitAction) {
    RunExitAction(static_cast<ExitAction>(condition->value));
  } else {
    boot::ChooseListEntry(control, *condition);
    return false;
  }
  return true;
}

bool BootEntryNow(size_t entry) {
  if (!MayLaunch()) return true;
  {
    const ScopedLaunch launch;
    boot::LaunchBootEntry(entry);
  }
  if (boot::FlowState().loader_started) {
    ReturnFromLaunch();
    return true;
  }
  TellBootEntryNotStarted(entry);
  return false;
}

void TellBootEntryNotStarted(size_t entry) {
  const std::u16string name = boot::GetBootEntryName(entry).value_or(u"");
  ShowMessageBoxIdText(StringId::Warning,
                       platform::WideSPrint(engine::GetEngineString(StringId::BootOptionNotStarted),
                                            std::u16string(platform::Trim(name))));
}

void HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  // Drivers are also called while the forms open and close, when there is no page to act on.
  if (!gui::IsScreenOpen()) return;
  const Ref<engine::PageRecord> page = CurrentEnginePage();
  if (!page) return;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      return ExitActionResetWithoutSaving();
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      return ExitActionSaveAndExit();
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      return ExitActionExitWithoutSaving();
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      if (SubmitPage(*page)) LeaveEnginePage();
      return;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardPage(*page);
      return LeaveEnginePage();
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      SubmitPage(*page);
      return;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      return DiscardPage(*page);
    default:
      return;
  }
}

}  // namespace frontend
