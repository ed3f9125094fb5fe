#pragma once

#include <string>

#include "platform/firmware/device_path.h"
#include "uefi/device_path_to_text.h"

namespace host {

// Paths for made-up devices.
platform::DevicePath NodePath(DeviceNodeKind kind, ByteSpan data);
platform::DevicePath PciPath(uint8_t device, uint8_t function = 0);
platform::DevicePath UsbPath(uint8_t port);
platform::DevicePath SataPath(uint16_t port);
platform::DevicePath VendorPath(const Guid& vendor);

// Common nodes go by name, and others in the generic Path(type,subtype,data) form.
std::u16string PathToText(const platform::DevicePath& path);
EFI_DEVICE_PATH_TO_TEXT_PROTOCOL DevicePathToText();

}  // namespace host
