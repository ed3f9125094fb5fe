#include "frontend/system/graphics_slot.h"

#include "base/resident.h"
#include "base/services.h"
#include "frontend/system/processor.h"
#include "uefi/pci_io.h"

namespace frontend {
namespace {

constexpr uint8_t kDisplayClass = 3;
constexpr uint8_t kDevicesOnBus = 32;
constexpr uint8_t kFunctionsInDevice = 8;

enum class PresenceMethod : uint8_t { GpioPin, MemoryBit, PortBit };

struct SlotRow {
  PciFunction bridge;
  // The bridge is inside the chipset, so its bus is known only at run time.
  bool derives_bus = false;
  PresenceMethod method = PresenceMethod::GpioPin;
  uint8_t pin = 0x84;
  uint8_t multiplexer = 2;
};

struct BusRange {
  int first;
  int last;
};

SlotRow SlotRowOf(CpuPackageClass processor) {
  const bool has_graphics = processor == CpuPackageClass::Family17hGraphics ||
                            processor == CpuPackageClass::Family17hModel20h;
  return {.bridge = has_graphics ? PciFunction{0, 1, 1} : PciFunction{0, 3, 1}};
}

bool ReadGpioPin(const SlotRow& slot) {
  constexpr uint64_t kMultiplexers = 0xFED80D00;
  constexpr uint64_t kControls = 0xFED81500;
  constexpr uint32_t kOutputEnable = 1 << 23;
  constexpr uint32_t kLevel = 1 << 16;
  const uint64_t control = kControls + sizeof(uint32_t) * slot.pin;
  platform::WriteMmio8(kMultiplexers + slot.pin, slot.multiplexer);
  platform::WriteMmio32(control, platform::ReadMmio32(control) & ~kOutputEnable);
  return (platform::ReadMmio32(control) & kLevel) != 0;
}

bool ReadMemoryBit() {
  constexpr uint64_t kDirection = 0xFEC30000;
  constexpr uint64_t kLevel = 0xFEC30004;
  platform::WriteMmio8(kDirection, platform::ReadMmio8(kDirection) & ~1);
  return (platform::ReadMmio8(kLevel) & 1) != 0;
}

bool ReadPortBit(uint8_t pin) {
  constexpr uint16_t kFirstPort = 0x2FF;
  return (platform::ReadPort8(kFirstPort + (pin >> 4)) >> (pin & 15) & 1) != 0;
}

// A card pulls the pin low.
bool IsCardPresent(const SlotRow& slot) {
  if (slot.method == PresenceMethod::GpioPin) return !ReadGpioPin(slot);
  return !(slot.method == PresenceMethod::MemoryBit ? ReadMemoryBit() : ReadPortBit(slot.pin));
}

BusRange BusesBehind(PciFunction bridge) {
  return {bridge.Read8(pci_register::kSecondaryBus), bridge.Read8(pci_register::kSubordinateBus)};
}

bool FindDisplayBehindSlot(PciFunction bridge) {
  const BusRange buses = BusesBehind(bridge);
  for (auto* pci : AllProtocols<EFI_PCI_IO_PROTOCOL>()) {
    uint8_t base_class = 0;
    size_t bus = 0;
    size_t unused = 0;
    pci->Pci.Read(pci, EfiPciIoWidthUint8, pci_register::kBaseClass, 1, &base_class);
    if (base_class == kDisplayClass &&
        !IsError(pci->GetLocation(pci, &unused, &bus, &unused, &unused)) &&
        static_cast<int>(bus) >= buses.first && static_cast<int>(bus) <= buses.last) {
      return true;
    }
  }
  return false;
}

std::optional<uint8_t> FindExpressCapability(PciFunction bridge) {
  constexpr uint16_t kHasCapabilities = 1 << 4;
  constexpr uint8_t kExpress = 0x10;
  // No more fit into the standard registers, so a longer list is a loop.
  constexpr int kMostCapabilities = 48;
  if ((bridge.Read16(pci_register::kStatus) & kHasCapabilities) == 0) return std::nullopt;
  uint8_t offset = bridge.Read8(pci_register::kCapabilities);
  for (int seen = 0; offset != 0 && seen < kMostCapabilities; ++seen) {
    if (bridge.Read8(offset) == kExpress) return offset;
    offset = bridge.Read8(offset + 1);
  }
  return std::nullopt;
}

SlotDeviceRecord DescribeCard(PciFunction bridge, uint16_t vendor) {
  constexpr uint16_t kLinkCapabilities = 12;
  constexpr uint16_t kLinkStatus = 18;
  const auto express = FindExpressCapability(bridge);
  if (!express) return {.vendor = vendor};
  const uint16_t status = bridge.Read16(*express + kLinkStatus);
  return {.vendor = vendor,
          .maximum_speed = static_cast<uint8_t>(bridge.Read32(*express + kLinkCapabilities) & 3),
          .speed = static_cast<uint8_t>(status & 3),
          .width = static_cast<uint8_t>(status >> 4 & 0x3F)};
}

std::optional<uint16_t> FindDisplayVendorOnBus(uint8_t bus) {
  for (uint8_t device = 0; device < kDevicesOnBus; ++device) {
    for (uint8_t function = 0; function < kFunctionsInDevice; ++function) {
      const PciFunction place{bus, device, function};
      const uint16_t vendor = place.Read16(pci_register::kId);
      if (vendor != 0 && vendor != UINT16_MAX &&
          place.Read8(pci_register::kBaseClass) == kDisplayClass) {
        return vendor;
      }
    }
  }
  return std::nullopt;
}

std::optional<SlotDeviceRecord> ScanBehindBridge(PciFunction bridge) {
  const BusRange buses = BusesBehind(bridge);
  if (buses.first == UINT8_MAX) return std::nullopt;
  for (int bus = buses.first; bus <= buses.last; ++bus) {
    if (const auto vendor = FindDisplayVendorOnBus(bus)) return DescribeCard(bridge, *vendor);
  }
  return std::nullopt;
}

std::optional<SlotDeviceRecord> FindCard() {
  const auto chipset = GetCpuM2PortLocation();
  if (!chipset) return std::nullopt;
  SlotRow slot = SlotRowOf(chipset->processor);
  if (slot.derives_bus) slot.bridge.bus = chipset->port.Behind(0, 2).Behind(0, 0).bus;
  if (!IsCardPresent(slot) || !FindDisplayBehindSlot(slot.bridge)) return std::nullopt;
  return ScanBehindBridge(slot.bridge);
}

struct Slotview {
  SlotviewInfo info{FindCard()};
};

}  // namespace

const SlotviewInfo& GetSlotviewInfo() { return Resident<Slotview>().info; }

}  // namespace frontend
