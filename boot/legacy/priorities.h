#pragma once

#include <span>

#include "boot/options/boot_option.h"

// Turns the stored legacy device order into the boot priorities of the legacy BIOS's table.
namespace boot {

// Numbers the devices of the legacy options among `order`, or of `option` when that is empty.
void PrepareBbsPriorities(const BootOption& option, std::span<const uint16_t> order);

// Makes one device the first, and numbers all others behind it in boot order.
EFI_STATUS BootSingleBbsEntry(const BootOption& option, size_t device);

}  // namespace boot
