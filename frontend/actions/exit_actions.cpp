#include "frontend/actions/exit_actions.h"

#include "base/services.h"
#include "boot/save/discard.h"
#include "boot/save/load_defaults.h"
#include "boot/save/save.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_cache.h"
#include "frontend/boot_pages/front_page.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dashboard/dashboard.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/links.h"
#include "frontend/review/review_page.h"
#include "frontend/session/language.h"
#include "frontend/system/tuning.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "platform/hardware/reset_control.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

void Ask(StringId title, StringId question, void (*confirmed)()) {
  ShowConfirmDialog({title, question}, {.confirmed = confirmed});
}

void Quit() { gui::GetGuiApplication().SetExitFlag(); }

void SaveAndExit() {
  if (SaveForExit() == boot::SaveOutcome::Whole) Quit();
}

void SaveAndReset() {
  if (SaveForExit() != boot::SaveOutcome::Whole) return;
  engine::State().reset_required = true;
  Quit();
}

// A reset that an earlier save of this run has called for stays.
void Discard() {
  boot::ReloadSetupValues();
  DropPendingBootPriority();
  engine::State().values_saved = false;
  RefreshAllPages();
}

void ExitWithoutSaving() {
  Discard();
  Quit();
}

void DiscardToFrontPage() {
  Discard();
  RestoreSessionLanguage();
  ShowFrontPage();
}

void ResetWithoutSaving() {
  engine::State().reset_required = true;
  engine::State().values_saved = false;
  Quit();
}

// A save that a driver partly refused has stored the rest, the language with it.
void SaveValues() {
  if (boot::SaveSetupVariables() == boot::SaveOutcome::Failed) return;
  KeepSessionLanguage();
  engine::State().values_saved = true;
}

void LoadPreviousValues() {
  boot::ReloadSetupValues();
  AdoptCachedLanguage();
  RefreshAllPages();
}

void LoadOptimizedDefaults() {
  engine::CallHooksWithArgs(engine::HOOK_LOAD_DEFAULTS, boot::LoadSetupDefaults,
                            engine::StandardDefaults(), nullptr);
  RememberOcSettings();
  ResetDashboardChoices();
  RefreshAllPages();
}

// The user's defaults store no setting, the language neither: a discard still takes it back.
void SaveUserDefaults() {
  if (const EFI_STATUS status = engine::SaveUserDefaults(); IsError(status)) {
    ShowMessageBoxIdText(
        StringId::SaveFailed,
        platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                             engine::GetEngineString(StringId::SaveUserDefaults), status));
  }
}

void RestoreUserDefaults() {
  engine::RestoreUserDefaults();
  RefreshAllPages();
}

void ExitActionPexoFlash() {
  if (Links().firmware_update) Links().firmware_update->RunPexoFlash();
}

void OpenSecureErasePage() {
  if (Links().secure_erase) Links().secure_erase->OpenSecureErasePage();
}

constexpr struct {
  ExitAction code;
  void (*handler)();
} kExitActionTable[] = {
    {ExitAction::PexoFlash, ExitActionPexoFlash},
    {ExitAction::SaveAndExit, ExitActionSaveAndExit},
    {ExitAction::ExitWithoutSaving, ExitActionExitWithoutSaving},
    {ExitAction::ReviewAndReset, ShowChangeReview},
    {ExitAction::ResetWithoutSaving, ExitActionResetWithoutSaving},
    {ExitAction::SaveValues, ExitActionSaveValues},
    {ExitAction::LoadPreviousValues, ExitActionLoadPreviousValues},
    {ExitAction::LoadOptimizedDefaults, ExitActionLoadOptimizedDefaults},
    {ExitAction::SaveUserDefaults, ExitActionSaveUserDefaults},
    {ExitAction::RestoreUserDefaults, ExitActionRestoreUserDefaults},
    {ExitAction::SecureErase, OpenSecureErasePage},
};

}  // namespace

boot::SaveOutcome SaveForExit() {
  ApplyDashboardChoices();
  const boot::SaveOutcome settings = boot::SaveSetupVariables();
  if (settings == boot::SaveOutcome::Failed) return settings;
  // The settings are stored by now, so the language and a reset that they call for outlast a
  // discard; but a lost button order must not pass for a good save.
  engine::State().values_saved = true;
  KeepSessionLanguage();
  if (const EFI_STATUS status = WriteFrontPageOrder(); IsError(status)) {
    ShowMessageBoxIdText(StringId::SaveFailed,
                         platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                                              kFpLayoutOrder.name, status));
    return boot::SaveOutcome::Failed;
  }
  return settings;
}

void RunExitAction(ExitAction code) {
  for (const auto& action : kExitActionTable) {
    if (action.code == code) return action.handler();
  }
}

void ExitActionSaveAndExit() {
  Ask(StringId::SaveAndExit, StringId::SaveAndExitQuestion, SaveAndExit);
}

void ExitActionSaveAndReset() {
  Ask(StringId::SaveAndReset, StringId::SaveAndResetQuestion, SaveAndReset);
}

void ExitActionExitWithoutSaving() {
  Ask(StringId::ExitWithoutSaving, StringId::ExitWithoutSavingQuestion, ExitWithoutSaving);
}

void ExitActionDiscardToFrontPage() {
  Ask(StringId::ExitWithoutSaving, StringId::ExitWithoutSavingQuestion, DiscardToFrontPage);
}

void ExitActionResetWithoutSaving() {
  Ask(StringId::ResetWithoutSaving, StringId::ResetWithoutSavingQuestion, ResetWithoutSaving);
}

void ExitActionSaveValues() {
  Ask(StringId::SaveSetupValues, StringId::SaveConfigurationQuestion, SaveValues);
}

void ExitActionLoadPreviousValues() {
  Ask(StringId::LoadPreviousValues, StringId::LoadPreviousValuesQuestion, LoadPreviousValues);
}

void ExitActionLoadOptimizedDefaults() {
  Ask(StringId::LoadOptimizedDefaults, StringId::LoadOptimizedDefaultsQuestion,
      LoadOptimizedDefaults);
}

void ExitActionSaveUserDefaults() {
  Ask(StringId::SaveUserDefaults, StringId::SaveConfigurationQuestion, SaveUserDefaults);
}

void ExitActionRestoreUserDefaults() {
  Ask(StringId::RestoreUserDefaults, StringId::RestoreUserDefaultsQuestion, RestoreUserDefaults);
}

void ResetMachineNow() {
  constexpr size_t kResetMicroseconds = 100'000;
  platform::WriteFullReset();
  // Only a board without that port gets any further.
  Boot().Stall(kResetMicroseconds);
  Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace frontend
