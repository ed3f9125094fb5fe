#pragma once

#include <optional>
#include <string>

#include "boot/legacy/bbs_table.h"
#include "platform/firmware/device_path.h"

namespace boot {

// The name under which the device with that BBS index is shown, with the size of its medium.
std::u16string NameBbsDevice(const BbsInfo& bbs, uint16_t index);

// How a device is attached, by the last messaging node of its path that tells.
std::optional<std::u16string> GetLegacyDeviceText(const platform::DevicePath& path,
                                                  uint16_t bbs_index,
                                                  std::span<const HDD_INFO> channels);

}  // namespace boot
