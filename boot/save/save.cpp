#include "boot/save/save.h"

#include "boot/legacy/legacy_order.h"
#include "boot/save/confirm.h"
#include "boot/save/save_order.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/message_box.h"
#include "engine/model/control_state.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "platform/text/format.h"
#include "protocols/boot_stages.h"

namespace boot {
namespace {

using engine::EngineVariable;

struct Failure {
  std::u16string variable;
  EFI_STATUS status;
};

// Some drivers declare a store only for their form, and take its answers through their callback.
bool HasNoStorage(EngineVariable variable, EFI_STATUS refusal) {
  return (refusal == EFI_NOT_FOUND || refusal == EFI_UNSUPPORTED) &&
         !engine::IsDirectVariable(variable, *engine::GetVariableRecord(variable));
}

// A driver takes its store, handed over through the configuration routing, as an order to apply
// it, and some act on every such order: the network's HTTP boot driver adds one more boot option
// each time. So a store goes back to its driver only when it changed since it was read.
bool IsUnchangedRoutedStore(EngineVariable variable) {
  return !engine::IsDirectVariable(variable, *engine::GetVariableRecord(variable)) &&
         engine::IsUnchangedSinceRead(variable);
}

// Some stores are read-only, and their refusal matters only when the user changed something.
EFI_STATUS SavePlainVariable(EngineVariable variable, const Bytes& value) {
  if (value.empty() || IsUnchangedRoutedStore(variable)) return EFI_SUCCESS;
  const EFI_STATUS status = engine::WriteEngineVariable(variable, value);
  if (!IsError(status) || HasNoStorage(variable, status)) return EFI_SUCCESS;
  return engine::ReadEngineVariable(variable) == value ? EFI_SUCCESS : status;
}

EFI_STATUS SaveVariable(EngineVariable variable, engine::CacheEntry& value) {
  switch (variable) {
    case EngineVariable::BootOrder:
      return SaveBootOrder(value);
    case EngineVariable::DriverOrder:
      return SaveDriverOrder(value);
    case EngineVariable::LegacyDevOrder:
      return SaveLegacyDevOrder(value);
    default:
      return SavePlainVariable(variable, value);
  }
}

// Returns the first failure.
std::optional<Failure> SaveEveryVariable() {
  std::optional<Failure> failure;
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    engine::VariableCache* working = engine::WorkingCache();
    if (working == nullptr) break;
    const EngineVariable variable = engine::VariableAt(index);
    const EFI_STATUS status = SaveVariable(variable, (*working)[variable]);
    if (!IsError(status)) continue;
    const std::u16string& name = engine::GetVariableRecord(variable)->name;
    platform::DebugPrint(platform::DebugLevel::Error, u"not saved: %s: %r", name, status);
    if (!failure) failure = {name, status};
  }
  return failure;
}

void AnnounceReset() {
  if (const auto variable = engine::FindVariableByKey(engine::kResetRequestKey)) {
    engine::SetQuestionNumber(*variable, 0, sizeof(uint16_t), 1);
  }
}

void Report(const Failure& failure) {
  static_cast<void>(engine::ShowPostMessageBox(
      engine::GetEngineString(StringId::SaveFailed),
      platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage), failure.variable,
                           failure.status)));
}

}  // namespace

bool SaveAllSetupVariables() { return SaveSetupValues(); }

bool SaveSetupValues(const PromptDescriptor* prompt, const engine::PageRecord* shown_page) {
  if (!Confirmed(prompt) || engine::ShowSubmitError()) return false;
  if (shown_page != nullptr && engine::ShowInconsistencyError(*shown_page)) return false;

  platform::SignalStageGuid(kBeforeSaveStage);
  if (engine::State().reset_required) AnnounceReset();
  const std::optional<Failure> failure = SaveEveryVariable();
  engine::CallHooks(engine::HOOK_AFTER_SAVE);
  platform::SignalStageGuid(kAfterSaveStage);

  if (failure) Report(*failure);
  return !failure;
}

bool SaveAndReset(const engine::PageRecord* shown_page) {
  const PromptDescriptor prompt(StringId::SaveAndReset, StringId::SaveAndResetQuestion);
  if (!SaveSetupValues(&prompt, shown_page)) return false;
  engine::State().values_saved = true;
  engine::State().reset_required = true;
  return true;
}

}  // namespace boot
