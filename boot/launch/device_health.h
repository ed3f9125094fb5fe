#pragma once

#include "platform/firmware/device_path.h"

namespace boot {

// Lets the driver of the device at the start of `path` repair it. Succeeds when it is then healthy.
EFI_STATUS CheckBootDeviceHealth(const platform::DevicePath& path);

}  // namespace boot
