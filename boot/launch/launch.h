#pragma once

#include <span>
#include <string_view>

#include "base/guid.h"
#include "platform/firmware/device_path.h"

// Every launch returns only when the loader did not start, or returned itself.
namespace boot {

// `legacy_order` holds the options that follow in the boot order, this one first; the legacy BIOS
// tries the devices of all of them. EFI_NOT_FOUND when there is no such option.
EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> legacy_order = {});

// The index counts in list order. EFI_NOT_FOUND without any option, EFI_OUT_OF_RESOURCES past the
// last entry, EFI_UNSUPPORTED when a legacy device cannot be made the first.
EFI_STATUS LaunchBootEntry(size_t index);

// Boots the boot menu's selection and then every other enabled entry, unless setup is requested.
// When the selection had nothing to start, nothing else is tried, and the flow state's
// `selection_not_started` is set.
void BootSelectedThenRemaining();

// These try one volume after the other until a launch succeeds. EFI_UNSUPPORTED without a volume.
EFI_STATUS LaunchFirmwareFile(const Guid& file);
EFI_STATUS LaunchFileOnAnyVolume(std::u16string_view file);
// The same for each of several files, separated by "|".
EFI_STATUS LaunchFirstOfFiles(std::u16string_view files);

}  // namespace boot
