#pragma once

#include <optional>
#include <vector>

#include "base/guid.h"
#include "uefi/types.h"

namespace engine {

// Builds the live tables from the blob and the HII database, and starts to listen for changes of
// forms packages. A form set that cannot be parsed is left out and is no failure.
EFI_STATUS LoadFormSetDatabase();

// Puts the blob's tables back in force, stops listening and closes the refresh events.
void FreeFormSetDatabase();

bool IsFormSetDatabaseLoaded();

// What a caller of SendForm asked to be shown.
struct FormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<Guid> form_set;
};

// While a request is set, LoadFormSetDatabase loads only its handles and makes their root forms
// top-level pages.
void SetFormRequest(std::optional<FormRequest> request);

// True while setup shows the forms that another driver sent, rather than its own pages.
bool ShowsSentForms();

}  // namespace engine
