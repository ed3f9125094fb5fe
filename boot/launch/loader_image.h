#pragma once

#include "platform/firmware/device_path.h"

namespace boot {

// The loader that a volume boots when no file is named.
inline constexpr char16_t kDefaultLoaderFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// LoadImage as a boot manager calls it. A refused image is not left in memory.
Result<EFI_HANDLE> LoadBootImage(const platform::DevicePath& path);

// Loads what an option's path stands for: the image itself, once more after repairing its device,
// or else the default loader of the volume or USB device that it names. Each refusal by secure boot
// is shown to the user.
Result<EFI_HANDLE> LoadOptionImage(const platform::DevicePath& path);

}  // namespace boot
