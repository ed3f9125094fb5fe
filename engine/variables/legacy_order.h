#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "platform/firmware/order_variables.h"

// The LegacyDevOrder variable: groups of one device type, each with its BBS indexes in boot order.
namespace engine {

struct LegacyOrderGroup {
  size_t offset;  // Of the header in the variable.
  uint32_t type;
  ByteSpan bytes;  // The header and the entries.

  std::vector<uint16_t> Devices() const;
};

// The groups up to the first one that is malformed or does not fit.
std::vector<LegacyOrderGroup> ParseLegacyOrder(ByteSpan order);

// Replaces the entries of disabled devices, whose high byte is set, by `marker`.
void MarkDisabledLegacyDevices(MutableByteSpan order, uint16_t marker);

// The default order with its groups arranged like those of the stored one, so that loading the
// defaults moves no group. The stored order when their groups differ. Nothing without a legacy
// BIOS, or when the two differ in size.
std::optional<Bytes> ReorderDefaultLegacyDevOrder(ByteSpan defaults);

bool IsUsbDevicePath(EFI_HANDLE handle);

}  // namespace engine
