#include "engine/model/loader.h"

#include "engine/model/compiled_pages.h"
#include "engine/model/form_set_database.h"
#include "engine/model/hii_packages.h"
#include "engine/model/live_tables.h"
#include "engine/model/package_notifications.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

std::vector<EFI_HII_HANDLE> CollectFormHandles() {
  const auto& request = Database().request;
  return request ? request->handles : ListHiiHandles(EFI_HII_PACKAGE_FORMS);
}

}  // namespace

EFI_STATUS LoadFormSetDatabase() {
  FormSetDatabase& database = Database();
  if (!database.compiled) return EFI_NOT_READY;
  FreeFormSetDatabase();
  TRY(RegisterPackageNotifications());

  for (EFI_HII_HANDLE handle : CollectFormHandles()) {
    if (database.FindEntry(handle) != nullptr) continue;
    if (auto entry = ReadFormPackageEntry(handle)) database.entries.push_back(std::move(*entry));
  }
  FormTables tables = TakeOverCompiledPages(*database.compiled, database.entries);
  for (FormPackageEntry& entry : database.entries) {
    if (!entry.parsed) ParseFormSetLive(entry, tables);
    ActivatePages(entry.handle, tables);
  }
  // While the blob's tables are still in force, so that no driver is asked for its store yet.
  PublishDynamicPageCount();

  database.live = std::move(tables);
  JoinTables();
  return EFI_SUCCESS;
}

void FreeFormSetDatabase() {
  if (!IsFormSetDatabaseLoaded()) return;
  UnregisterPackageNotifications();
  DeactivateAllPages();
  FormSetDatabase& database = Database();
  for (const auto& page : database.live->pages) page->handle = nullptr;
  database.live.reset();
  database.entries.clear();
  database.questions = {};
  ResizeVariableCaches(VariableCount());
}

bool IsFormSetDatabaseLoaded() { return Database().live.has_value(); }

void SetFormRequest(std::optional<FormRequest> request) { Database().request = std::move(request); }

bool ShowsSentForms() { return Database().request.has_value(); }

}  // namespace engine
