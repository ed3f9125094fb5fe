#pragma once

#include "platform/firmware/device_path.h"

namespace boot {

enum class ReportFailure : bool { No, Yes };

// Where every launch ends: boots a legacy path through the legacy BIOS and any other as an image,
// with the boot hooks around it. `report` concerns status codes.
EFI_STATUS LaunchDevicePath(const platform::DevicePath& path, MutableByteSpan load_options,
                            ReportFailure report);

}  // namespace boot
