#include "boot/legacy/legacy_group.h"

#include <algorithm>

#include "engine/variables/legacy_order.h"
#include "engine/variables/variable_cache.h"

namespace boot {

LegacyGroups ParseLegacyGroups(ByteSpan order) {
  LegacyGroups parsed;
  size_t size = 0;
  for (const engine::LegacyOrderGroup& group : engine::ParseLegacyOrder(order)) {
    parsed.groups.push_back({group.type, group.Devices()});
    size += group.bytes.size();
  }
  parsed.malformed = size != order.size();
  return parsed;
}

void AppendLegacyGroup(ByteWriter& order, const LegacyGroup& group) {
  const ByteSpan entries = ElementBytes(group.entries);
  order.U32(group.type).U16(sizeof(uint16_t) + entries.size()).Append(entries);
}

Result<LegacyGroup> GroupOf(const BootOption& option, ByteSpan order) {
  if (option.devices.empty() || option.legacy_group_offset > order.size()) {
    return Error(EFI_NOT_FOUND);
  }
  LegacyGroups parsed = ParseLegacyGroups(order.subspan(option.legacy_group_offset));
  if (parsed.groups.empty()) return Error(EFI_BAD_BUFFER_SIZE);
  LegacyGroup group = std::move(parsed.groups.front());
  group.entries.resize(std::min(group.entries.size(), option.devices.size()));
  return group;
}

Result<LegacyGroup> StoredGroupOf(const BootOption& option) {
  const PoolBuffer order = TRY(platform::ReadVariableAlloc(kLegacyDevOrderVariable));
  return GroupOf(option, order.bytes());
}

Result<LegacyGroup> CachedGroupOf(const BootOption& option) {
  const auto order = engine::ReadEngineVariableCached(engine::EngineVariable::LegacyDevOrder);
  if (!order) return Error(EFI_NOT_FOUND);
  return GroupOf(option, *order);
}

}  // namespace boot
