#pragma once

// The board's four SATA ports and its M.2 socket, and the drives on them.

#include <optional>
#include <string>

#include "platform/firmware/device_path.h"

namespace frontend {

inline constexpr size_t kStoragePortCount = 5;

// Looks for the drives. Only the first call in the driver's life does.
void BuildStoragePortList();

// The port's name and its drive, with colour escapes.
std::u16string GetStorageText(size_t port);

// Whether the drive's controller is an AHCI or NVM Express controller other than the chipset's.
bool GetStorageControllerKind(const platform::DevicePath& drive);

// The number, from 1, of the connector behind a channel of the chipset's SATA controller.
std::optional<uint32_t> ChipsetSataConnector(uint32_t channel);

}  // namespace frontend
