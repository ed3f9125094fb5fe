#pragma once

#include "uefi/types.h"

namespace engine {

// Frees what a run of setup leaves behind, after telling the drivers that their forms close, and
// clears the text console. The blob and the protocols stay, so setup can be entered again.
// Returns `status`.
EFI_STATUS ReleaseSetupResources(EFI_STATUS status);

// Fills the version and the build year into the title and version strings of every language.
// Doing so twice changes nothing.
void FormatVersionStrings();

}  // namespace engine
