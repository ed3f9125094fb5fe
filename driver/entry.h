#pragma once

#include "uefi/types.h"

namespace driver {

// Loads the setup data and the variables and installs the driver's protocols; all later work comes
// through those. Everything that it sets up has a resident owner, so after a failure
// ReleaseResidents() leaves the firmware as it was found.
EFI_STATUS EngineEntryPoint(EFI_HANDLE image);

}  // namespace driver
