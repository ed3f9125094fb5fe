#pragma once

#include <string>

#include "base/result.h"
#include "platform/firmware/device_path.h"

namespace utilities {

// The board's name for the connector of a drive, such as "P1"; empty when it has none.
// EFI_NOT_FOUND with a processor whose ports are not known.
Result<std::u16string> SataPortLabel(const platform::DevicePath& drive, uint8_t port);

}  // namespace utilities
