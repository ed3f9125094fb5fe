#pragma once

#include "utilities/erase/erase_drive.h"

namespace utilities {

// The solid-state disks of the platform's storage buses.
void AddSataEraseDrives(EraseDriveList& drives);

}  // namespace utilities
