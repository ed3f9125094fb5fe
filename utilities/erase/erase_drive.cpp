#include "utilities/erase/erase_drive.h"

#include "utilities/erase/nvme_drive.h"
#include "utilities/erase/sata_drive.h"

namespace utilities {

EraseDriveList DiscoverEraseDrives() {
  EraseDriveList drives;
  if (!IsError(AddNvmeEraseDrives(drives))) AddSataEraseDrives(drives);
  return drives;
}

}  // namespace utilities
