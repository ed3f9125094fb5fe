#include "boot/legacy/legacy_order.h"

#include <algorithm>

#include "boot/legacy/bbs_table.h"
#include "boot/legacy/device_names.h"
#include "boot/legacy/legacy_group.h"
#include "boot/options/option_list.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"

namespace boot {
namespace {

using platform::DevicePath;

constexpr platform::VariableName kDisabledDevs{u"DisabledDevs",
                                               Guid{"B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"}};
constexpr platform::VariableName kGroupCount{u"LegacyDev", kLegacyOrderGuid};
constexpr platform::VariableName kGroupSelection{u"LegacyGroup", kLegacyOrderGuid};

struct OptionGroup {
  BootOption* option;
  LegacyGroup group;
};

// The order that holds these groups one after the other, and zeros up to `size`.
Bytes Serialize(const std::vector<OptionGroup>& groups, size_t size = 0) {
  ByteWriter order;
  for (const OptionGroup& each : groups) AppendLegacyGroup(order, each.group);
  return order.Zeros(size - std::min(size, order.size())).Take();
}

// Tells the options where Serialize puts their groups.
void AdoptOffsets(const std::vector<OptionGroup>& groups) {
  ByteWriter order;
  for (const auto& [option, group] : groups) {
    option->legacy_group_offset = order.size();
    AppendLegacyGroup(order, group);
  }
}

void SignalIfChanged(ByteSpan order) {
  const PoolBuffer stored = platform::ReadVariableAlloc(kLegacyDevOrderVariable).value_or({});
  if (!SameBytes(stored.bytes(), order)) platform::SignalStageGuid(kBootOrderChangedStage);
}

EFI_STATUS StoreOrder(ByteSpan order) {
  if (order.empty()) return platform::DeleteVariable(kLegacyDevOrderVariable);
  uint32_t attributes = 0;
  if (!platform::ReadVariableAlloc(kLegacyDevOrderVariable, &attributes)) {
    attributes = platform::kStoredRuntimeVariable;
  }
  return platform::WriteVariable(kLegacyDevOrderVariable, attributes, order);
}

bool IsOfType(const LegacyGroup& group, const BootOption& option) {
  return !group.entries.empty() && group.type == Raw(option.bbs_type());
}

// An option may name its group's first device in a second path.
bool IsLegacyGroupOfOption(const BootOption& option, const LegacyGroup& group, EFI_HANDLE device) {
  const DevicePath actual = DevicePath::Of(device);
  if (option.further_paths.empty() || actual.empty()) return true;
  const auto named = DevicePath::Parse(option.further_paths);
  return (named && *named == actual) || actual.get()->Type == group.type;
}

// A device without a path cannot be told from another, and so counts as listed.
bool IsListedInDisabledDevs(EFI_HANDLE device) {
  const DevicePath path = DevicePath::Of(device);
  if (path.empty()) return true;
  const PoolBuffer listed = platform::ReadVariableAlloc(kDisabledDevs).value_or({});
  ByteSpan rest = listed.bytes();
  while (const auto next = DevicePath::Parse(rest)) {
    if (*next == path) return true;
    rest = rest.subspan(next->size());
  }
  return false;
}

// A BBS index may belong to another device by now; only the device that was disabled stays so.
void ReviewDisabledDevices(LegacyGroup& group, const BbsInfo& bbs) {
  std::vector<uint16_t>& entries = group.entries;
  for (uint16_t& entry : entries) {
    const uint16_t index = LegacyGroup::IndexOf(entry);
    if (LegacyGroup::IsDisabled(entry) && (group.type == Raw(BbsType::EmbeddedNetwork) ||
                                           !IsListedInDisabledDevs(bbs.HandleOf(index)))) {
      entry = index;
    }
  }
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const auto enabled = std::find_if_not(entry, entries.end(), LegacyGroup::IsDisabled);
    if (enabled == entries.end()) return;
    std::iter_swap(entry, enabled);
  }
}

// Takes the option's group out of `unclaimed`.
std::optional<LegacyGroup> ClaimGroup(const BootOption& option, std::vector<LegacyGroup>& unclaimed,
                                      const BbsInfo& bbs) {
  const auto found = std::find_if(unclaimed.begin(), unclaimed.end(), [&](const auto& group) {
    return IsOfType(group, option) &&
           IsLegacyGroupOfOption(option, group,
                                 bbs.HandleOf(LegacyGroup::IndexOf(group.entries.front())));
  });
  if (found == unclaimed.end()) return std::nullopt;
  LegacyGroup group = std::move(*found);
  unclaimed.erase(found);
  return group;
}

void ListDevices(BootOption& option, const LegacyGroup& group, const BbsInfo& bbs) {
  option.devices.clear();
  for (const uint16_t entry : group.entries) {
    const uint16_t index = LegacyGroup::IndexOf(entry);
    option.devices.push_back({index, NameBbsDevice(bbs, index)});
  }
}

void PublishGroupCount(size_t count) {
  platform::WriteVariableAs(kGroupCount, platform::kVolatileVariable, static_cast<uint16_t>(count));
  platform::WriteVariableAs(kGroupSelection, platform::kVolatileVariable, uint16_t{0});
}

struct OrderedOptions {
  std::vector<BootOption*> options;
  bool complete = true;
};

// The options with devices in the stored boot order, up to its first number without an option.
OrderedOptions LegacyOptionsInBootOrder() {
  OrderedOptions ordered;
  for (const uint16_t number : ReadOrder(kBootOrderVariable)) {
    BootOption* option = FindBootOption(number);
    if (option == nullptr) return {ordered.options, false};
    if (!option->devices.empty()) ordered.options.push_back(option);
  }
  return ordered;
}

const LegacyGroup* FindDefaultGroup(const BootOption& option, const LegacyGroups& defaults) {
  for (const LegacyGroup& group : defaults.groups) {
    if (!IsOfType(group, option)) continue;
    for (const uint16_t entry : group.entries) {
      if (LegacyGroup::IndexOf(entry) == option.devices.front().bbs_index) return &group;
    }
  }
  return nullptr;
}

// Puts the devices that the edited group lacks in the places of its markers.
void ResolveMarkers(OptionGroup& edited, const BbsInfo& bbs, ByteWriter& disabled_paths) {
  std::vector<uint16_t>& entries = edited.group.entries;
  auto marker = entries.begin();
  for (const BbsDevice& device : edited.option->devices) {
    if (Contains(entries, device.bbs_index)) continue;
    marker = std::find(marker, entries.end(), DisabledBootMarker());
    if (marker != entries.end()) *marker++ = LegacyGroup::kDisabled | device.bbs_index;
    const DevicePath path = DevicePath::Of(bbs.HandleOf(device.bbs_index));
    if (!path.empty()) disabled_paths.Append(path.bytes());
  }
}

}  // namespace

void RebuildLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  const auto stored = platform::ReadVariableAlloc(kLegacyDevOrderVariable);
  const OptionOrder old_boot_order = ReadOrder(kBootOrderVariable);
  if (!stored || old_boot_order.empty()) return PublishGroupCount(0);

  LegacyGroups unclaimed = ParseLegacyGroups(stored->bytes());
  std::vector<OptionGroup> matched;
  OptionOrder boot_order;
  for (const uint16_t number : old_boot_order) {
    BootOption* option = FindBootOption(number);
    if (option == nullptr) continue;
    if (option->legacy()) {
      auto group = ClaimGroup(*option, unclaimed.groups, *bbs);
      if (!group && unclaimed.malformed) return;
      if (!group) continue;
      matched.push_back({option, std::move(*group)});
    }
    boot_order.push_back(number);
  }

  for (auto& [option, group] : matched) {
    ReviewDisabledDevices(group, *bbs);
    ListDevices(*option, group, *bbs);
  }
  AdoptOffsets(matched);
  StoreOrder(Serialize(matched));
  WriteOrder(kBootOrderVariable, boot_order);
  PublishGroupCount(matched.size());
}

void MergeDefaultLegacyDevOrder(Bytes& edited, ByteSpan defaults) {
  if (!GetBbsInfo()) return;
  const LegacyGroups default_groups = ParseLegacyGroups(defaults);
  const auto [options, complete] = LegacyOptionsInBootOrder();
  std::vector<OptionGroup> merged;
  for (BootOption* option : options) {
    if (const LegacyGroup* group = FindDefaultGroup(*option, default_groups)) {
      merged.push_back({option, *group});
      continue;
    }
    const auto current = GroupOf(*option, edited);
    if (default_groups.malformed || !current) return;
    merged.push_back({option, *current});
  }

  Bytes order = Serialize(merged, defaults.size());
  SignalIfChanged(order);
  if (!complete) return;
  AdoptOffsets(merged);
  edited = std::move(order);
}

EFI_STATUS SaveLegacyDevOrder(Bytes& edited) {
  const auto bbs = GetBbsInfo();
  if (!bbs || !platform::VariableExists(kBootOrderVariable)) return EFI_SUCCESS;

  std::vector<OptionGroup> groups;
  for (BootOption* option : LegacyOptionsInBootOrder().options) {
    auto group = GroupOf(*option, edited);
    if (!group) break;
    groups.push_back({option, std::move(*group)});
  }
  Bytes rearranged = Serialize(groups, edited.size());

  ByteWriter disabled_paths;
  for (OptionGroup& group : groups) ResolveMarkers(group, *bbs, disabled_paths);
  const Bytes order = Serialize(groups, edited.size());
  SignalIfChanged(order);
  // The offsets serve the stored order as well, so they change only together with it.
  TRY(StoreOrder(order));
  AdoptOffsets(groups);
  edited = std::move(rearranged);

  if (disabled_paths.size() == 0) return platform::DeleteVariable(kDisabledDevs);
  return platform::WriteVariable(kDisabledDevs, platform::kStoredVariable, disabled_paths.bytes());
}

std::optional<std::u16string> GetLegacyDeviceName(const BootOption& option) {
  const auto group = CachedGroupOf(option);
  if (!group || group->entries.empty()) return std::nullopt;
  const uint16_t first = group->entries.front();
  if (first == DisabledBootMarker()) return u"Disabled in BBS Order";
  for (const BbsDevice& device : option.devices) {
    if (device.bbs_index == first) return device.name;
  }
  return option.description;
}

}  // namespace boot
