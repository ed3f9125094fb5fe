#pragma once

// PCI configuration space, through the board's window in memory.

#include <cstdint>

#include "platform/hardware/hardware.h"

namespace frontend {

inline constexpr uint64_t kPciWindow = 0xF8000000;

namespace pci_register {
inline constexpr uint16_t kId = 0x00;
inline constexpr uint16_t kStatus = 0x06;
inline constexpr uint16_t kSubClass = 0x0A;
inline constexpr uint16_t kBaseClass = 0x0B;
inline constexpr uint16_t kSecondaryBus = 0x19;
inline constexpr uint16_t kSubordinateBus = 0x1A;
inline constexpr uint16_t kCapabilities = 0x34;
}  // namespace pci_register

// The 16 bits at pci_register::kSubClass: the base class above the sub-class.
namespace pci_class {
inline constexpr uint16_t kAhci = 0x0106;
inline constexpr uint16_t kNvme = 0x0108;
}  // namespace pci_class

struct PciFunction {
  uint8_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;

  constexpr uint64_t AddressOf(uint16_t offset) const {
    return kPciWindow + (uint64_t{bus} << 20) + (uint64_t{device} << 15) +
           (uint64_t{function} << 12) + offset;
  }
  uint8_t Read8(uint16_t offset) const { return platform::ReadMmio8(AddressOf(offset)); }
  uint16_t Read16(uint16_t offset) const { return platform::ReadMmio16(AddressOf(offset)); }
  uint32_t Read32(uint16_t offset) const { return platform::ReadMmio32(AddressOf(offset)); }
  void Write32(uint16_t offset, uint32_t value) const {
    platform::WriteMmio32(AddressOf(offset), value);
  }

  // Of a bridge: a function on the bus behind it.
  PciFunction Behind(uint8_t its_device, uint8_t its_function) const {
    return {Read8(pci_register::kSecondaryBus), its_device, its_function};
  }

  friend bool operator==(const PciFunction&, const PciFunction&) = default;
};

}  // namespace frontend
