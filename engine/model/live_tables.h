#pragma once

#include "base/result.h"
#include "engine/model/database_state.h"

// The steps that loading the database and changing it while setup runs have in common.

namespace engine {

// Fails like GetFormsPackage.
Result<FormPackageEntry> ReadFormPackageEntry(EFI_HII_HANDLE handle);

// Parses the entry's form set into the tables. One that is refused leaves them as they are.
void ParseFormSetLive(FormPackageEntry& entry, FormTables& tables);

// Completes the new pages of a form set with what only a running driver can know: the places of
// answers without storage, and the refresh events.
void ActivatePages(EFI_HII_HANDLE handle, const FormTables& tables);
// Forgets what ActivatePages has set up for all form sets.
void DeactivateAllPages();

// Writes DynamicPageCount, the number of loaded form sets without compiled pages.
void PublishDynamicPageCount();

// Brings the caches, the question index and the links in line with the live tables.
void JoinTables();

}  // namespace engine
