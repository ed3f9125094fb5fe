#pragma once

#include "uefi/status.h"

namespace boot {

// The driver's own member of HOOK_ENTRY_INIT: starts the POST text afresh and handles
// OsIndications.
EFI_STATUS EntryInit();

// Tells the operating system that it may ask for setup, and takes up such a request.
EFI_STATUS HandleOsIndications();

}  // namespace boot
