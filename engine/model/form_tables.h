#pragma once

#include <deque>
#include <vector>

#include "engine/model/page_record.h"
#include "engine/model/variable_record.h"

namespace engine {

// The page and variable tables, as the parser and the loader fill them.
struct FormTables {
  // Starts with an empty main page.
  FormTables();

  // The main page is replaced rather than changed, as someone may be holding it.
  void AddMainPageEntry(ControlRecord entry);
  void RemoveMainPageEntries(EFI_HII_HANDLE handle);

  std::vector<Ref<PageRecord>> pages;
  std::deque<VariableRecord> variables;  // Appending moves no record.
};

// A page that is equal to `page` but has no controls.
Ref<PageRecord> CopyPageHeader(const PageRecord& page);

// An entry of the main page. With a prompt it gets a REF opcode of its own to carry its strings.
ControlRecord MakeMainPageEntry(EFI_HII_HANDLE handle, PageIndex destination,
                                EFI_STRING_ID prompt = 0, EFI_STRING_ID help = 0);

}  // namespace engine
