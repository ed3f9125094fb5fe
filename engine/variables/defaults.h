#pragma once

#include <cstddef>

#include "base/bytes.h"
#include "base/result.h"

namespace engine {

struct PageRecord;

// Builds StandardDefaults() and ManufacturingDefaults() from the stored values, the questions'
// defaults, the platform's defaults images and its default boot, driver and legacy orders.
EFI_STATUS InitDefaultCaches();

// The first three of those steps.
void BuildDefaultCaches();

// The language variable as InitDefaultCaches found it, or as the last save stored it. A change of
// language is stored at once, so a discard has to write this back.
ByteSpan StoredLanguageAtEntry();

// A save has stored `language`: from now on a discard returns to it.
void KeepStoredLanguage(ByteSpan language);

// Adds the defaults of a page that appeared while setup runs. Variables from index `first_new` on
// also get them as their answers when their driver has no stored value to give.
void AddPageDefaultsToCaches(const PageRecord& page, size_t first_new);

// Brings the password variable to its full length, keeping the passwords that it holds.
EFI_STATUS RepairPasswordVariable();

}  // namespace engine
