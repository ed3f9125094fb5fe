#pragma once

#include "base/guid.h"
#include "platform/firmware/device_path.h"

namespace boot {

// Signalled just before a loader is started, and after it has returned.
inline constexpr Guid kBeforeBootStage{"3677770F-EFB2-43B2-B8AE-B302E9604882"};
inline constexpr Guid kAfterBootStage{"8C12A959-70BC-4362-B437-B80514A1916E"};

enum class ReportFailure : bool { No, Yes };

// Where every launch ends: boots a legacy path through the legacy BIOS and any other as an image,
// with the boot hooks around it. `report` concerns status codes.
EFI_STATUS LaunchDevicePath(const platform::DevicePath& path, MutableByteSpan load_options,
                            ReportFailure report);

}  // namespace boot
