#pragma once

#include <string>

#include "platform/firmware/device_path.h"

namespace board {

// What tells the drive that holds a volume apart from others of its kind wherever it is plugged in:
// an ATA drive's model and serial number, an NVMe controller's model and serial number (with the
// namespace when the controller has more than one), a USB drive's product and serial number. Empty
// when the drive does not say.
std::u16string IdentifyDrive(const platform::DevicePath& volume);

}  // namespace board
