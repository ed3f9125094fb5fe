#include "engine/variables/legacy_order.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/services.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/variables.h"
#include "uefi/legacy_bios.h"

namespace engine {
namespace {

constexpr uint16_t kBbsIndexMask = 0x00FF;

Result<std::span<const BBS_TABLE>> GetBbsTable() {
  auto* bios = TRY(Require<EFI_LEGACY_BIOS_PROTOCOL>());
  uint16_t disk_count = 0;
  HDD_INFO* disks = nullptr;
  uint16_t count = 0;
  BBS_TABLE* table = nullptr;
  TRY(bios->GetBbsInfo(bios, &disk_count, &disks, &count, &table));
  return std::span<const BBS_TABLE>(table, count);
}

bool StartsWithUsbDevice(const LegacyOrderGroup& group, std::span<const BBS_TABLE> table) {
  const std::vector<uint16_t> devices = group.Devices();
  if (devices.empty()) return false;
  const size_t index = devices.front() & kBbsIndexMask;
  return index < table.size() && IsUsbDevicePath(table[index].Handle);
}

// USB disks form a hard-disk group of their own.
bool SameKind(const LegacyOrderGroup& a, const LegacyOrderGroup& b,
              std::span<const BBS_TABLE> table) {
  return a.type == b.type && (a.type != Raw(BbsType::HardDisk) ||
                              StartsWithUsbDevice(a, table) == StartsWithUsbDevice(b, table));
}

size_t TotalSize(const std::vector<LegacyOrderGroup>& groups) {
  return groups.empty() ? 0 : groups.back().offset + groups.back().bytes.size();
}

}  // namespace

std::vector<uint16_t> LegacyOrderGroup::Devices() const {
  return ReadArray<uint16_t>(bytes.subspan(sizeof(LegacyGroupHeader)));
}

std::vector<LegacyOrderGroup> ParseLegacyOrder(ByteSpan order) {
  std::vector<LegacyOrderGroup> groups;
  ByteReader in(order);
  while (const auto header = in.Peek<LegacyGroupHeader>()) {
    const size_t offset = in.position();
    const auto bytes = in.Bytes(sizeof(header->type) + header->length);
    if (!bytes || bytes->size() < sizeof(LegacyGroupHeader)) break;
    groups.push_back({offset, header->type, *bytes});
  }
  return groups;
}

void MarkDisabledLegacyDevices(MutableByteSpan order, uint16_t marker) {
  for (const LegacyOrderGroup& group : ParseLegacyOrder(order)) {
    size_t offset = group.offset + sizeof(LegacyGroupHeader);
    for (const uint16_t device : group.Devices()) {
      if (device > kBbsIndexMask) std::memcpy(&order[offset], &marker, sizeof(marker));
      offset += sizeof(device);
    }
  }
}

std::optional<Bytes> ReorderDefaultLegacyDevOrder(ByteSpan defaults) {
  const auto table = GetBbsTable();
  const auto stored = platform::ReadVariableAlloc(kLegacyDevOrderVariable);
  if (!table || !stored || defaults.empty() || stored->size() != defaults.size()) {
    return std::nullopt;
  }
  const std::vector<LegacyOrderGroup> default_groups = ParseLegacyOrder(defaults);
  if (TotalSize(default_groups) != defaults.size()) return std::nullopt;

  ByteWriter arranged;
  for (const LegacyOrderGroup& group : ParseLegacyOrder(stored->bytes())) {
    const auto match = std::find_if(
        default_groups.begin(), default_groups.end(),
        [&](const LegacyOrderGroup& candidate) { return SameKind(candidate, group, *table); });
    if (match != default_groups.end()) arranged.Append(match->bytes);
  }
  return arranged.size() == defaults.size() ? arranged.Take() : Copy(stored->bytes());
}

bool IsUsbDevicePath(EFI_HANDLE handle) {
  if (handle == nullptr) return false;
  const auto path = platform::DevicePath::Of(handle);
  return path.Has(DeviceNodeKind::Usb) || path.Has(DeviceNodeKind::UsbClass) ||
         path.Has(DeviceNodeKind::UsbWwid);
}

}  // namespace engine
