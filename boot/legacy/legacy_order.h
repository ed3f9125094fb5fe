#pragma once

#include <optional>
#include <string>

#include "boot/options/boot_option.h"

// Keeps the LegacyDevOrder variable, which orders the devices inside each legacy option, in step
// with the boot order and the legacy BIOS. Without a legacy BIOS nothing here has any effect.
namespace boot {

// Gives each legacy option of BootOrder its group and its devices. Options and groups that find no
// partner are dropped from the stored orders.
void RebuildLegacyDevOrder();

// Replaces each group of the edited order by its default, where there is one.
void MergeDefaultLegacyDevOrder(Bytes& edited, ByteSpan defaults);

// Stores the edited order, and the paths of its disabled devices. The groups of both are arranged
// like the stored boot order.
EFI_STATUS SaveLegacyDevOrder(Bytes& edited);

// The name of the option's first device in the edited order.
std::optional<std::u16string> GetLegacyDeviceName(const BootOption& option);

}  // namespace boot
