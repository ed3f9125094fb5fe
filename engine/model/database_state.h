#pragma once

#include <optional>
#include <vector>

#include "engine/model/form_tables.h"
#include "engine/model/loader.h"
#include "engine/model/question_index.h"

// The state behind form_set_database.h, for the code that builds and changes it.

namespace engine {

// One package list with forms.
struct FormPackageEntry {
  EFI_HII_HANDLE handle = nullptr;
  Ref<FormPackage> package;
  FormSetRecord form_set;
  bool parsed = false;   // It has been offered to the tables.
  bool dynamic = false;  // It counts in DynamicPageCount.
  bool open = false;     // Its driver has heard FORM_OPEN in this session.
};

struct FormSetDatabase {
  // Null before the blob is mapped.
  FormTables* TablesInForce() { return live ? &*live : compiled ? &*compiled : nullptr; }
  const FormPackageEntry* FindEntry(EFI_HII_HANDLE handle) const;

  std::optional<FormTables> compiled;
  std::optional<FormTables> live;
  std::vector<FormPackageEntry> entries;
  QuestionIndex questions;
  std::optional<FormRequest> request;
};

FormSetDatabase& Database();

}  // namespace engine
