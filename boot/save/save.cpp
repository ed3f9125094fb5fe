#include "boot/save/save.h"

#include <algorithm>
#include <vector>

#include "boot/legacy/legacy_order.h"
#include "boot/links.h"
#include "boot/save/changed_answers.h"
#include "boot/save/confirm.h"
#include "boot/save/save_order.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/message_box.h"
#include "engine/model/control_state.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/entry_copy.h"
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

// What a save could not store.
struct SaveReport {
  std::optional<Failure> failure;  // The first store that failed.
  // Answers that the user changed and the store's driver refused.
  std::vector<std::u16string> refused_prompts;

  bool Clean() const { return !failure && refused_prompts.empty(); }
};

// Some drivers declare a store only for their form, and take its answers through their callback.
// Others have nowhere to keep a store; a change of theirs is then lost, and the user must know.
bool HasNoStorage(EngineVariable variable, EFI_STATUS refusal) {
  return (refusal == EFI_NOT_FOUND || refusal == EFI_UNSUPPORTED) &&
         !engine::IsDirectVariable(variable, *engine::GetVariableRecord(variable));
}

// An answer is lost when the store does not hold it and the user changed it since setup was
// entered. A store that cannot be read back, and of which nothing is known from then, is compared
// with the defaults that the cache was filled from.
void NoteRefusedAnswers(EngineVariable variable, const Bytes& value, SaveReport& report) {
  const std::optional<Bytes> stored = engine::ReadEngineVariable(variable);
  std::vector<ByteSpan> others;
  if (stored) others.push_back(*stored);
  if (const auto at_entry = engine::GetEntryCopy(variable); at_entry && !at_entry->empty()) {
    others.push_back(*at_entry);
  }
  if (others.empty()) others.push_back(engine::StandardDefaults().Get(variable));
  for (std::u16string& prompt : ChangedPrompts(variable, value, others)) {
    if (std::find(report.refused_prompts.begin(), report.refused_prompts.end(), prompt) ==
        report.refused_prompts.end()) {
      report.refused_prompts.push_back(std::move(prompt));
    }
  }
}

// A driver takes its store, handed over through the configuration routing, as an order to apply
// it, and some act on every such order: the network's HTTP boot driver adds one more boot option
// each time. So a store goes back to its driver only when it changed since it was read, or when
// the driver now holds something else (a page applied on its own, a value that moved by itself,
// which the user may have set back).
bool IsUnchangedRoutedStore(EngineVariable variable, const Bytes& value) {
  return !engine::IsDirectVariable(variable, *engine::GetVariableRecord(variable)) &&
         engine::IsUnchangedSinceRead(variable) && engine::ReadEngineVariable(variable) == value;
}

// Some stores are read-only, and their refusal matters only when the user changed something.
EFI_STATUS SavePlainVariable(EngineVariable variable, const Bytes& value, SaveReport& report) {
  if (value.empty() || IsUnchangedRoutedStore(variable, value)) return EFI_SUCCESS;
  const EFI_STATUS status = engine::WriteEngineVariable(variable, value);
  if (!IsError(status)) return EFI_SUCCESS;
  if (HasNoStorage(variable, status)) {
    NoteRefusedAnswers(variable, value, report);
    return EFI_SUCCESS;
  }
  return engine::ReadEngineVariable(variable) == value ? EFI_SUCCESS : status;
}

EFI_STATUS SaveOrderVariable(EngineVariable variable, engine::CacheEntry& value) {
  switch (variable) {
    case EngineVariable::BootOrder:
      TRY(SaveBootOrder(value));
      break;
    case EngineVariable::DriverOrder:
      TRY(SaveDriverOrder(value));
      break;
    default:
      TRY(SaveLegacyDevOrder(value));
      break;
  }
  // Stored as the working cache holds it, disabled entries marked; the review compares it so.
  engine::FollowStoredValue(variable, value);
  return EFI_SUCCESS;
}

EFI_STATUS SaveVariable(EngineVariable variable, engine::CacheEntry& value, SaveReport& report) {
  if (engine::IsOrderVariable(variable)) return SaveOrderVariable(variable, value);
  return SavePlainVariable(variable, value, report);
}

SaveReport SaveEveryVariable() {
  SaveReport report;
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    engine::VariableCache* working = engine::WorkingCache();
    if (working == nullptr) break;
    const EngineVariable variable = engine::VariableAt(index);
    const EFI_STATUS status = SaveVariable(variable, (*working)[variable], report);
    if (!IsError(status)) continue;
    const std::u16string& name = engine::GetVariableRecord(variable)->name;
    platform::DebugPrint(platform::DebugLevel::Error, u"not saved: %s: %r", name, status);
    if (!report.failure) report.failure = {name, status};
  }
  for (const std::u16string& prompt : report.refused_prompts) {
    platform::DebugPrint(platform::DebugLevel::Error, u"refused: %s", prompt);
  }
  return report;
}

void KeepWorkingLanguage() {
  if (const engine::VariableCache* working = engine::WorkingCache()) {
    engine::KeepStoredLanguage(working->Get(EngineVariable::PlatformLang));
  }
}

void AnnounceReset() {
  if (const auto variable = engine::FindVariableByKey(engine::kResetRequestKey)) {
    engine::SetQuestionNumber(*variable, 0, sizeof(uint16_t), 1);
  }
}

// A box holds only so many lines; the rest are left to the log.
std::u16string ListOfPrompts(const std::vector<std::u16string>& prompts) {
  constexpr size_t kMostLines = 8;
  std::u16string list;
  for (size_t i = 0; i < prompts.size(); ++i) {
    if (i > 0) list += u"\r\n";
    if (i + 1 == kMostLines && prompts.size() > kMostLines) return list + u"...";
    list += prompts[i];
  }
  return list;
}

void Report(const SaveReport& report) {
  std::u16string message;
  if (report.failure) {
    message = platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                                   report.failure->variable, report.failure->status);
  }
  if (!report.refused_prompts.empty()) {
    if (!message.empty()) message += u"\r\n\r\n";
    message += platform::WideSPrint(engine::GetEngineString(StringId::SaveRefusedMessage),
                                    ListOfPrompts(report.refused_prompts));
  }
  static_cast<void>(
      engine::ShowPostMessageBox(engine::GetEngineString(StringId::SaveFailed), message));
}

SaveOutcome Save(const PromptDescriptor* prompt, const engine::PageRecord* shown_page) {
  if (!Confirmed(prompt) || engine::ShowSubmitError()) return SaveOutcome::Failed;
  if (shown_page != nullptr && engine::ShowInconsistencyError(*shown_page)) {
    return SaveOutcome::Failed;
  }

  platform::SignalStageGuid(kBeforeSaveStage);
  if (engine::State().reset_required) AnnounceReset();
  const SaveReport report = SaveEveryVariable();
  // The language was written when it was chosen. Once a save has stored the rest, a discard no
  // longer takes it back; after a failed one it still does, as it does the other changes.
  if (!report.failure) KeepWorkingLanguage();
  engine::CallHooks(engine::HOOK_AFTER_SAVE);
  platform::SignalStageGuid(kAfterSaveStage);

  if (report.Clean()) return SaveOutcome::Whole;
  // Beside refused answers everything else is stored, and a reset that it calls for must outlast
  // a discard.
  if (!report.failure) engine::State().values_saved = true;
  Report(report);
  return report.failure ? SaveOutcome::Failed : SaveOutcome::Incomplete;
}

}  // namespace

SaveOutcome SaveSetupVariables() { return Save(nullptr, nullptr); }

bool SaveAllSetupVariables() { return SaveSetupVariables() == SaveOutcome::Whole; }

bool SaveSetupValues(const PromptDescriptor* prompt, const engine::PageRecord* shown_page) {
  return Save(prompt, shown_page) == SaveOutcome::Whole;
}

bool SaveAndReset(const engine::PageRecord* shown_page) {
  const PromptDescriptor prompt(StringId::SaveAndReset, StringId::SaveAndResetQuestion);
  if (!SaveSetupValues(&prompt, shown_page)) return false;
  engine::State().values_saved = true;
  engine::State().reset_required = true;
  return true;
}

}  // namespace boot
