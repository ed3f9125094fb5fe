#include "boot/legacy/priorities.h"

#include "boot/legacy/bbs_table.h"
#include "boot/legacy/legacy_group.h"
#include "boot/options/option_list.h"

namespace boot {
namespace {

// Whether a device that has this priority may be given the next one.
using Eligible = bool (*)(uint16_t priority);

void ResetPriorities(const BbsInfo& bbs) {
  for (BBS_TABLE& entry : bbs.entries) {
    if (entry.BootPriority < kBbsDoNotBoot) entry.BootPriority = kBbsUnprioritised;
  }
}

// False when the option's stored group is malformed.
bool NumberGroup(const BbsInfo& bbs, const BootOption& option, Eligible eligible, uint16_t& next) {
  if (option.devices.empty()) return true;
  const auto group = StoredGroupOf(option);
  if (!group) return false;
  for (const BbsDevice& device : option.devices) {
    BBS_TABLE* entry = bbs.Entry(device.bbs_index);
    if (entry != nullptr && !Contains(group->entries, device.bbs_index)) {
      entry->BootPriority = kBbsDoNotBoot;
    }
  }
  for (const uint16_t index : group->entries) {
    BBS_TABLE* entry = index == LegacyGroup::IndexOf(index) ? bbs.Entry(index) : nullptr;
    if (entry != nullptr && eligible(entry->BootPriority)) entry->BootPriority = next++;
  }
  return true;
}

void SetBbsGroupPriorities(const BbsInfo& bbs, uint16_t& next, const BootOption& option) {
  NumberGroup(
      bbs, option, [](uint16_t priority) { return priority != 0 && priority != kBbsDoNotBoot; },
      next);
}

void ApplyLegacyDevOrder(const BbsInfo& bbs, uint16_t next) {
  const Eligible unprioritised = [](uint16_t priority) { return priority == kBbsUnprioritised; };
  for (const uint16_t number : ReadOrder(kBootOrderVariable)) {
    const BootOption* option = FindBootOption(number);
    if (option != nullptr && !NumberGroup(bbs, *option, unprioritised, next)) return;
  }
}

}  // namespace

void PrepareBbsPriorities(const BootOption& option, std::span<const uint16_t> order) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  ResetPriorities(*bbs);
  uint16_t next = 0;
  if (order.empty()) SetBbsGroupPriorities(*bbs, next, option);
  for (const uint16_t number : order) {
    if (const BootOption* listed = FindBootOption(number)) {
      SetBbsGroupPriorities(*bbs, next, *listed);
    }
  }
}

EFI_STATUS BootSingleBbsEntry(const BootOption& option, size_t device) {
  const BbsInfo bbs = TRY(GetBbsInfo());
  BBS_TABLE* chosen =
      device < option.devices.size() ? bbs.Entry(option.devices[device].bbs_index) : nullptr;
  if (chosen == nullptr) return EFI_NOT_FOUND;
  ResetPriorities(bbs);
  chosen->BootPriority = 0;
  ApplyLegacyDevOrder(bbs, 1);
  return EFI_SUCCESS;
}

}  // namespace boot
