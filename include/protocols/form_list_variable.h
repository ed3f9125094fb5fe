#pragma once

#include "uefi/types.h"

// The variable "FormList", in which a board publishes a list for one of its list templates: this
// header, and then one entry for each row.
struct FormListHeader {
  uint16_t count;
  uint16_t reserved[3];
};
static_assert(sizeof(FormListHeader) == 8);

struct FormListEntry {
  uint16_t prompt;
  uint16_t help;
  EFI_HII_HANDLE strings;
};
static_assert(sizeof(FormListEntry) == 16);
