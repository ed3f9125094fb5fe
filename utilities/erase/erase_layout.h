#pragma once

#include "frontend/tree/layout.h"
#include "utilities/erase/erase_drive.h"

namespace utilities {

// The drives have to outlive the page.
frontend::Layout BuildSecureErasePage(const EraseDriveList& drives, void (*choose)(EraseDrive&),
                                      void (*leave)());

}  // namespace utilities
