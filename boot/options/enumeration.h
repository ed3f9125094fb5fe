#pragma once

#include "uefi/types.h"

namespace boot {

// Builds both option lists and the hot-key table from the variable store, skipping what is
// malformed, and then normalises the stored orders. When the boot flow is handed back it reads
// the first option of the boot order alone, and writes nothing.
EFI_STATUS EnumerateLoadOptions();

// Makes BootOrder name each option once: the active ones in their stored order, then the unlisted
// active ones, the inactive ones, and last the hidden ones. Publishes the counts for the forms.
EFI_STATUS NormalizeBootOrder();
void NormalizeDriverOrder();

// Writes the variables from which the forms learn how many options and boot entries there are.
EFI_STATUS PublishBootCounts();
EFI_STATUS PublishDriverCount();

}  // namespace boot
