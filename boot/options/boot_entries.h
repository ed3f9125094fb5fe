#pragma once

#include <optional>
#include <string>

#include "boot/options/boot_option.h"

// A boot entry is what the user picks: a UEFI option, or one device of a legacy option.
namespace boot {

// How entry indexes count.
enum class EntryOrder {
  List,
  Cached,  // By the boot order as edited in setup, with the disabled options last.
};

// What tells that an entry is disabled.
enum class DisabledBy {
  Attribute,  // The option's active bit, or the marker at the device's place in its group.
  Order,      // Being absent from the order as edited in setup.
};

struct BootEntry {
  const BootOption* option;
  size_t device;  // The position among a legacy option's devices.
};

// Hidden options count too.
uint16_t CountBootEntries();

// EFI_NOT_FOUND past the last entry, EFI_NOT_READY when the cached order cannot be read.
Result<BootEntry> FindBootEntry(size_t index, EntryOrder order = EntryOrder::List);

// Nothing for a hidden option and past the last entry.
std::optional<std::u16string> GetBootEntryName(size_t index, EntryOrder order = EntryOrder::List);

bool IsBootEntryDisabled(size_t index, EntryOrder order = EntryOrder::List,
                         DisabledBy test = DisabledBy::Attribute);
bool IsBootOptionDisabled(const BootOption& option, DisabledBy test);
bool IsLegacyDeviceDisabled(const BootOption& option, size_t device, DisabledBy test);

// A legacy option goes by the name of its first device.
std::u16string GetBootOptionDisplayName(const BootOption& option);

}  // namespace boot
