#include "board/legacy/legacy_options.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/order_variables.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"

namespace board {
namespace {

using platform::VariableName;
using Entries = std::vector<uint16_t>;

// Each type has a number of its own, well above those of the UEFI options.
constexpr struct Kind {
  BbsType type;
  uint16_t option;
  const char16_t* description;
} kKinds[] = {
    {BbsType::HardDisk, 0x0F00, u"Hard Drive"},
    {BbsType::CdRom, 0x0F01, u"CD/DVD Drive"},
    {BbsType::Usb, 0x0F02, u"USB Drive"},
};

// Leaves the flash alone when nothing has changed.
EFI_STATUS Update(const VariableName& variable, ByteSpan value) {
  if (SameBytes(platform::ReadVariableAlloc(variable).value_or({}).bytes(), value)) {
    return EFI_SUCCESS;
  }
  if (value.empty()) return platform::DeleteVariable(variable);
  return platform::WriteVariable(variable, platform::kStoredRuntimeVariable, value);
}

// The driver puts a new option at the end of the boot order by itself.
EFI_STATUS UpdateOption(const Kind& kind, bool wanted) {
  constexpr uint32_t kActive = 1;
  const std::u16string name = platform::WideSPrint(u"Boot%04X", kind.option);
  const VariableName variable{name.c_str(), kGlobalVariableGuid};
  if (wanted == platform::VariableExists(variable)) return EFI_SUCCESS;
  if (!wanted) return platform::DeleteVariable(variable);

  const Bytes node = ByteWriter().Write(kind.type).U16(0).AsciiString("").Take();
  const auto path = AppendDevicePathNode(platform::DevicePath(), {DeviceNodeKind::Bbs, node});
  ByteWriter option;
  option.U32(kActive).U16(path.size()).Ucs2String(kind.description).Append(path.bytes());
  return Update(variable, option.bytes());
}

Result<Entries> FindGroup(ByteSpan order, BbsType type) {
  for (ByteReader in(order);;) {
    const auto header = TRY(in.Read<LegacyGroupHeader>());
    const ByteSpan entries = TRY(in.Bytes(header.length - sizeof header.length));
    if (header.type == Raw(type)) return ReadArray<uint16_t>(entries);
  }
}

void AppendGroup(ByteWriter& order, BbsType type, const Entries& entries) {
  const ByteSpan bytes = ElementBytes(entries);
  order.U32(Raw(type)).U16(sizeof(uint16_t) + bytes.size()).Append(bytes);
}

bool HoldsExactly(Entries stored, const Entries& devices) {
  for (uint16_t& entry : stored) entry &= 0xFF;
  std::sort(stored.begin(), stored.end());
  return stored == devices;
}

}  // namespace

EFI_STATUS RefreshLegacyOptions(std::span<const BBS_TABLE> table) {
  const PoolBuffer stored = platform::ReadVariableAlloc(kLegacyDevOrderVariable).value_or({});
  ByteWriter order;
  ByteWriter default_order;
  bool changed = false;
  for (const Kind& kind : kKinds) {
    Entries devices;
    for (size_t index = 0; index < table.size(); ++index) {
      if (table[index].DeviceType == kind.type) devices.push_back(index);
    }
    TRY(UpdateOption(kind, !devices.empty()));
    const Entries group = FindGroup(stored.bytes(), kind.type).value_or({});
    const bool keep = HoldsExactly(group, devices);
    changed |= !keep;
    if (devices.empty()) continue;
    AppendGroup(order, kind.type, keep ? group : devices);
    AppendGroup(default_order, kind.type, devices);
  }
  if (changed) TRY(Update(kLegacyDevOrderVariable, order.bytes()));
  return Update(kDefaultLegacyDevOrderVariable, default_order.bytes());
}

}  // namespace board
