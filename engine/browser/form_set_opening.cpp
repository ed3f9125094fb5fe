#include "engine/browser/form_set_opening.h"

#include <vector>

#include "base/owners.h"
#include "engine/browser/callbacks.h"
#include "engine/model/database_state.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

FormPackageEntry* EntryOf(EFI_HII_HANDLE handle) {
  for (FormPackageEntry& entry : Database().entries) {
    if (entry.handle == handle) return &entry;
  }
  return nullptr;
}

// The driver heard of the opening only after its stores were read, and may have changed them.
void ReadStoresAgain(EFI_HII_HANDLE handle) {
  for (size_t index = 0; index < VariableCount(); ++index) {
    const EngineVariable variable = VariableAt(index);
    if (GetVariableRecord(variable)->handle == handle && IsUnchangedSinceRead(variable)) {
      RefreshCachedVariable(variable);
    }
  }
}

}  // namespace

void OpenFormSetsAtEntry(OpenAtEntry which) {
  for (FormPackageEntry& entry : Database().entries) {
    entry.open = which == OpenAtEntry::kAll || !entry.dynamic;
  }
  RunCallbacksForAllQuestions(CallbackMode::FormOpen);
}

bool IsFormSetOpen(EFI_HII_HANDLE handle) {
  const FormPackageEntry* entry = Database().FindEntry(handle);
  return entry != nullptr && entry->open;
}

bool OpenFormSet(EFI_HII_HANDLE handle) {
  FormPackageEntry* entry = EntryOf(handle);
  if (entry == nullptr || entry->open) return false;
  entry->open = true;
  const ScopedValue user_changes(State().value_changed, State().value_changed);
  RunCallbacksForFormSet(CallbackMode::FormOpen, handle);
  ApplyPackageNotifications();
  ReadStoresAgain(handle);
  RunCallbacksForFormSet(CallbackMode::Retrieve, handle);
  return true;
}

void OpenAllFormSets() {
  std::vector<EFI_HII_HANDLE> closed;
  for (const FormPackageEntry& entry : Database().entries) {
    if (!entry.open) closed.push_back(entry.handle);
  }
  for (EFI_HII_HANDLE handle : closed) OpenFormSet(handle);
}

}  // namespace engine
