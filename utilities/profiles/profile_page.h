#pragma once

#include "protocols/setup_access.h"

namespace utilities {

// Lets the user load and save the callback's profiles as files on a USB volume, and returns when
// the page has been left. Without such a volume it says so and returns EFI_LOAD_ERROR.
EFI_STATUS LaunchOcProfile(OcProfileCallback callback);

}  // namespace utilities
