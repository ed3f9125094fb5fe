#include "engine/model/dynamic_form_sets.h"

#include <algorithm>

#include "base/owners.h"
#include "base/resident.h"
#include "engine/model/form_set_database.h"
#include "engine/model/live_tables.h"
#include "engine/model/refresh_events.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/entry_copy.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

struct DynamicState {
  FormSetObserver* observer = nullptr;
  PageSelection selection;
  // The observer may run a loop of its own, which must not start on the queue again.
  bool processing = false;
};

DynamicState& Dynamic() { return Resident<DynamicState>(); }

// Returns the form id of the page on screen, when that was one of the form set's.
std::optional<uint16_t> RemoveDynamicFormSet(EFI_HII_HANDLE handle) {
  std::optional<uint16_t> shown_form;
  CloseRefreshEvents(handle);
  for (const auto& page : AllPages()) {
    if (page->handle != handle) continue;
    if (Dynamic().observer != nullptr) Dynamic().observer->HidePage(*page);
    if (page->index == Selection().current_page) shown_form = page->form_id;
  }
  FormSetDatabase& database = Database();
  for (const auto& page : database.live->pages) {
    if (page->handle == handle) page->handle = nullptr;
  }
  database.live->RemoveMainPageEntries(handle);
  std::erase_if(database.entries, [handle](const auto& entry) { return entry.handle == handle; });
  return shown_form;
}

void AddDynamicFormSet(FormPackageEntry entry) {
  FormSetDatabase& database = Database();
  ParseFormSetLive(entry, *database.live);
  ActivatePages(entry.handle, *database.live);
  database.entries.push_back(std::move(entry));
}

void SetInAllCaches(EngineVariable variable, const Bytes& value) {
  if (VariableCache* working = WorkingCache()) (*working)[variable] = value;
  StandardDefaults()[variable] = value;
  ManufacturingDefaults()[variable] = value;
}

// The stores went with their driver. The handle may come back as another driver's, which must not
// be given these values.
void ReleaseRoutedStores(EFI_HII_HANDLE handle) {
  for (size_t index = 0; index < VariableCount(); ++index) {
    const EngineVariable variable = VariableAt(index);
    VariableRecord& record = *GetVariableRecord(variable);
    if (record.handle != handle || IsDirectVariable(variable, record)) continue;
    ForgetEntryCopy(variable);
    record.handle = nullptr;
    SetInAllCaches(variable, {});
  }
}

// Those that were appended, and released ones that the form set has taken over.
void CacheNewVariables(EFI_HII_HANDLE handle, size_t former_count) {
  for (size_t index = 0; index < VariableCount(); ++index) {
    const EngineVariable variable = VariableAt(index);
    const bool taken_over =
        GetVariableRecord(variable)->handle == handle && !GetCachedVariableCopy(variable);
    if (index < former_count && !taken_over) continue;
    if (const auto value = ReadEngineVariable(variable)) SetInAllCaches(variable, *value);
  }
}

void SyncDynamicFormsetPages(EFI_HII_HANDLE handle, size_t former_variable_count) {
  CacheNewVariables(handle, former_variable_count);
  std::vector<Ref<PageRecord>> pages = AllPages();
  std::erase_if(pages, [handle](const auto& page) { return page->handle != handle; });
  for (const auto& page : pages) AddPageDefaultsToCaches(*page, former_variable_count);

  if (FormSetObserver* observer = Dynamic().observer) {
    observer->RebindPageControls();
    for (const auto& page : pages) observer->BuildPage(page->index);
  }
}

void Reselect(EFI_HII_HANDLE handle, uint16_t form_id) {
  const std::vector<Ref<PageRecord>> pages = AllPages();
  const auto same_form = std::find_if(pages.begin(), pages.end(), [&](const auto& page) {
    return page->handle == handle && page->form_id == form_id;
  });
  PageSelection& selection = Selection();
  selection.current_page =
      same_form != pages.end() ? (*same_form)->index : selection.designated_parent_page;
  if (Dynamic().observer != nullptr) Dynamic().observer->ShowPage(selection.current_page);
}

// Whatever the driver did to its package list, the old form set goes and the present one comes.
bool ApplyChange(EFI_HII_HANDLE handle) {
  auto present = ReadFormPackageEntry(handle);
  const bool was_loaded = Database().FindEntry(handle) != nullptr;
  if (!present && !was_loaded) return false;

  const size_t former_variable_count = VariableCount();
  const bool was_open = was_loaded && Database().FindEntry(handle)->open;
  const std::optional<uint16_t> shown_form = RemoveDynamicFormSet(handle);
  if (present) {
    present->open = was_open;
    AddDynamicFormSet(std::move(*present));
  } else {
    ReleaseRoutedStores(handle);
  }
  JoinTables();
  ClearRemovedPageMarks();
  PublishDynamicPageCount();
  SyncDynamicFormsetPages(handle, former_variable_count);
  if (shown_form) Reselect(handle, *shown_form);
  return true;
}

void ApplyRefreshEvents() {
  const std::vector<PageIndex> pages = RefreshSignalledQuestions();
  const bool on_screen = std::count(pages.begin(), pages.end(), Selection().current_page) > 0;
  if (on_screen && Dynamic().observer != nullptr) Dynamic().observer->RedrawCurrentPage();
}

}  // namespace

void SetFormSetObserver(FormSetObserver* observer) { Dynamic().observer = observer; }

PageSelection& Selection() { return Dynamic().selection; }

bool ApplyPackageNotifications() {
  if (!IsFormSetDatabaseLoaded() || State().in_config_callback || Dynamic().processing)
    return false;
  const ScopedValue processing(Dynamic().processing, true);
  bool changed = false;
  for (EFI_HII_HANDLE handle : TakePackageNotifications()) changed |= ApplyChange(handle);
  ApplyRefreshEvents();
  return changed;
}

EFI_STATUS ClearRemovedPageMarks() {
  if (!IsFormSetDatabaseLoaded()) return EFI_UNSUPPORTED;
  for (Ref<PageRecord>& page : Database().live->pages) {
    if (page->index == kMainPage || page->InUse() || page->controls.empty()) continue;
    page = CopyPageHeader(*page);
  }
  return EFI_SUCCESS;
}

}  // namespace engine
