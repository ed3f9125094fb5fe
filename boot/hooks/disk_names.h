#pragma once

#include <optional>
#include <string>

#include "platform/firmware/device_path.h"

namespace boot {

// Adds the drive's port and model to the name of each boot option that names a partition.
void DecorateDiskBootOptions();

// Nothing when the path leads to no partition of a known disk.
std::optional<std::u16string> DescribeDiskOption(const platform::DevicePath& path,
                                                 const std::u16string& description);

// Empty when no driver names the disk.
std::u16string GetDiskModelName(EFI_HANDLE disk);

// The position of the disk's connector on the board; nothing for a disk that is on none of them.
std::optional<uint32_t> GetSataPortIndex(EFI_HANDLE disk);

// The position of the connector behind a port of the chipset's SATA controller.
std::optional<uint32_t> ChipsetSataConnectorIndex(uint32_t port);

}  // namespace boot
