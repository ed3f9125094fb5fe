#pragma once

#include "platform/firmware/device_path.h"

namespace boot {

// For a path that names USB devices by their class or their serial number: the first volume on such
// a device whose default loader loads.
Result<EFI_HANDLE> FindUsbRemovableBootFile(const platform::DevicePath& path);

}  // namespace boot
