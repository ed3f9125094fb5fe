#pragma once

#include "uefi/status.h"
#include "utilities/erase/erase_drive.h"

namespace utilities {

// Each active namespace of the platform's controllers, up to the first that does not identify
// itself.
EFI_STATUS AddNvmeEraseDrives(EraseDriveList& drives);

}  // namespace utilities
