#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/ifr/form_package.h"
#include "engine/model/form_tables.h"
#include "engine/model/loader.h"

namespace engine {

// What the parser needs from its surroundings, which are the firmware for the driver and a build
// machine for the blob compiler.
class ParserHost {
 public:
  virtual ~ParserHost() = default;

  // The name of an entry of a name/value store.
  virtual std::optional<std::u16string> GetName(EFI_HII_HANDLE handle, EFI_STRING_ID id) = 0;
  // A limit of the model was passed. The parse goes on.
  virtual void ReportUnrecoverableError(const char16_t* message) = 0;
};

struct ParseContext {
  ParserHost& host;
  EFI_HII_HANDLE handle = nullptr;
  // The form set has compiled pages, so its root forms are top-level pages.
  bool compiled = false;
  PageIndex designated_parent_page = kMainPage;
  const FormRequest* request = nullptr;  // While SendForm shows forms.
};

// Adds a package's form set to the tables: its variable stores, a page for each form and an entry
// of the main page. A form takes the slot of an unused page of the same form set and form id, so a
// form set that comes back keeps its page indexes.
//
// The tables are untouched after EFI_INVALID_PARAMETER (malformed), EFI_OUT_OF_RESOURCES (they are
// full) and EFI_ABORTED for a form set that is not meant for setup. The driver-health form set
// gives EFI_ABORTED too, but is added.
EFI_STATUS ParseFormSet(const Ref<FormPackage>& package, const ParseContext& context,
                        FormTables& tables);

}  // namespace engine
