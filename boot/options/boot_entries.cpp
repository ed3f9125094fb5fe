#include "boot/options/boot_entries.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "boot/legacy/legacy_group.h"
#include "boot/legacy/legacy_order.h"
#include "boot/options/option_list.h"
#include "engine/variables/variable_cache.h"

namespace boot {
namespace {

// At most one entry for each option.
Result<OptionOrder> CachedBootOrder() {
  const auto cached = engine::ReadEngineVariableCached(engine::EngineVariable::BootOrder);
  if (!cached) return Error(EFI_NOT_READY);
  OptionOrder order = ReadArray<uint16_t>(*cached);
  order.resize(std::min(order.size(), BootOptionList().size()));
  return order;
}

// The options that the order lacks take its places from the first marker on.
void FillInDisabledOptions(OptionOrder& order) {
  auto place = std::find(order.begin(), order.end(), DisabledBootMarker());
  for (const BootOption& option : BootOptionList()) {
    if (place != order.end() && !Contains(order, option.number)) *place++ = option.number;
  }
}

Result<OptionOrder> NumbersIn(EntryOrder entry_order) {
  OptionOrder order;
  if (entry_order == EntryOrder::Cached) {
    order = TRY(CachedBootOrder());
    FillInDisabledOptions(order);
  } else {
    for (const BootOption& option : BootOptionList()) order.push_back(option.number);
  }
  return order;
}

}  // namespace

uint16_t CountBootEntries() {
  size_t count = 0;
  for (const BootOption& option : BootOptionList()) count += option.entry_count();
  return static_cast<uint16_t>(count);
}

Result<BootEntry> FindBootEntry(size_t index, EntryOrder order) {
  for (const uint16_t number : TRY(NumbersIn(order))) {
    const BootOption* option = FindBootOption(number);
    if (option == nullptr) break;
    if (index < option->entry_count()) return BootEntry{option, index};
    index -= option->entry_count();
  }
  return Error(EFI_NOT_FOUND);
}

std::optional<std::u16string> GetBootEntryName(size_t index, EntryOrder order) {
  const auto entry = FindBootEntry(index, order);
  if (!entry || entry->option->hidden()) return std::nullopt;
  const BootOption& option = *entry->option;
  return option.legacy() ? option.devices[entry->device].name : option.description;
}

bool IsBootEntryDisabled(size_t index, EntryOrder order, DisabledBy test) {
  const auto entry = FindBootEntry(index, order);
  if (!entry) return entry.status() != EFI_NOT_FOUND;
  const BootOption& option = *entry->option;
  return option.legacy() ? IsLegacyDeviceDisabled(option, entry->device, test)
                         : IsBootOptionDisabled(option, test);
}

bool IsBootOptionDisabled(const BootOption& option, DisabledBy test) {
  if (test == DisabledBy::Attribute) return !option.active();
  const auto order = CachedBootOrder();
  return !order || !Contains(*order, option.number);
}

bool IsLegacyDeviceDisabled(const BootOption& option, size_t device, DisabledBy test) {
  if (IsBootOptionDisabled(option, test)) return true;
  const auto group = CachedGroupOf(option);
  if (!group || device >= group->entries.size()) return true;
  return test == DisabledBy::Order ? !Contains(group->entries, option.devices[device].bbs_index)
                                   : group->entries[device] == DisabledBootMarker();
}

std::u16string GetBootOptionDisplayName(const BootOption& option) {
  if (!option.legacy()) return option.description;
  return GetLegacyDeviceName(option).value_or(option.description);
}

}  // namespace boot
