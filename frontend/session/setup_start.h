#pragma once

#include "protocols/setup_variable.h"
#include "uefi/types.h"

namespace frontend {

// Shows the setup pages: the advanced frame, or the page that a setting or a request asks for. The
// first call of a run loads the forms and their values, and fails when they cannot be had.
EFI_STATUS StartSetupFrontEnd();

// The Setup variable with its unsaved changes; zeros when there is none.
SetupVariable WorkingSetup();

bool PageAnimationAllowed();

}  // namespace frontend
