#pragma once

#include "uefi/types.h"

// Some loaders search the legacy region for the firmware's tables even in a UEFI boot.
namespace boot {

EFI_STATUS CopyTablesToLegacyRegionHook();

// A legacy boot must find the legacy BIOS's own ACPI pointer, and so not the copy.
EFI_STATUS ClearLegacyTableCopyHook();

}  // namespace boot
