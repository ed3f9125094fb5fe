#include "boot/save/discard.h"

#include "boot/legacy/current_group.h"
#include "boot/options/deletion.h"
#include "boot/save/confirm.h"
#include "engine/browser/callbacks.h"
#include "engine/hooks/hooks.h"
#include "engine/links.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"

namespace boot {

uint8_t ReloadSetupValues(Ask ask) {
  if (ask == Ask::Yes) {
    const uint8_t answer = textui::RunMessageBoxModal(
        {StringId::LoadPreviousValues, StringId::LoadPreviousValuesQuestion}, BoxType::YesNo);
    if (answer != kChoiceYes) return answer;
  }
  RestoreDeletedOptions();
  engine::FreeVariableCacheMaster();
  engine::LoadVariableCache();
  // A change of language was stored at once.
  engine::WriteEngineVariable(engine::EngineVariable::PlatformLang,
                              engine::StoredLanguageAtEntry());
  engine::CallHooks(engine::HOOK_AFTER_DISCARD);
  PublishLegacyGroupSize();

  engine::EngineState& state = engine::State();
  if (!state.values_saved) state.reset_required = false;
  engine::RunCallbacksForAllQuestions(engine::CallbackMode::Retrieve);
  engine::RequestTextRedraw();
  platform::SignalStageGuid(kAfterDiscardStage);
  return kChoiceYes;
}

bool ConfirmReloadSetupValues() {
  const PromptDescriptor prompt(StringId::ExitWithoutSaving, StringId::ExitWithoutSavingQuestion);
  if (!Confirmed(&prompt)) return false;
  ReloadSetupValues();
  engine::State().values_saved = false;
  return true;
}

}  // namespace boot
