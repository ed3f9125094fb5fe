#pragma once

#include <vector>

#include "base/byte_writer.h"
#include "boot/options/boot_option.h"
#include "platform/firmware/order_variables.h"

namespace boot {

// One group of the legacy device order: the devices of one option, in boot order. An entry is a
// BBS index. A disabled one has 0xFF in its high byte when stored, and is the boot list's disabled
// marker in the working cache.
struct LegacyGroup {
  static constexpr uint16_t kDisabled = 0xFF00;

  static uint16_t IndexOf(uint16_t entry) { return entry & 0xFF; }
  static bool IsDisabled(uint16_t entry) { return (entry & kDisabled) == kDisabled; }

  uint32_t type = 0;
  std::vector<uint16_t> entries;
};

struct LegacyGroups {
  std::vector<LegacyGroup> groups;
  bool malformed = false;  // What follows the last of `groups` is no group.
};

LegacyGroups ParseLegacyGroups(ByteSpan order);
void AppendLegacyGroup(ByteWriter& order, const LegacyGroup& group);

// The option's group in an order, with at most one entry for each of its devices. Fails for an
// option without devices.
Result<LegacyGroup> GroupOf(const BootOption& option, ByteSpan order);
Result<LegacyGroup> StoredGroupOf(const BootOption& option);
Result<LegacyGroup> CachedGroupOf(const BootOption& option);

}  // namespace boot
