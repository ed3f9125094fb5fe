#pragma once

#include <optional>
#include <string>

#include "platform/firmware/device_path.h"

namespace boot {

// One line of at most 511 characters, such as "PCI(1F|2)\HD(Part1,Sig0000ABCD)".
std::u16string DescribeDevicePath(const platform::DevicePath& path);

// " (1024MB) " for the whole disk that holds the device the path names (a partition by its
// signature); nothing when that device is gone or has no medium.
std::optional<std::u16string> GetBlockDeviceSizeText(const platform::DevicePath& path);
// The same, but only for the kinds of path whose options are shown with a size.
std::optional<std::u16string> GetDeviceSizeSuffix(const platform::DevicePath& path);
// What a boot option's name ends in: its disk's size, or " (Not present) " in the current language
// when the device that its path names is gone, so that it never shows another disk's size.
std::optional<std::u16string> GetBootOptionSuffix(const platform::DevicePath& path);

std::u16string WithoutTrailingBlanks(std::u16string text);

}  // namespace boot
