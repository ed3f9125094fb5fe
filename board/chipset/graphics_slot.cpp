#include "board/chipset/graphics_slot.h"

#include "base/resident.h"
#include "board/chipset/pci_space.h"
#include "board/hardware/hardware_bus.h"

namespace board {
namespace {

constexpr PciPlace kSlotBridge{0, 3, 1};
constexpr PciPlace kCard{kFirstSimulatedBus + 8, 0, 0};
constexpr uint32_t kRootPortId = 0x14531022;
constexpr uint32_t kCardId = 0x67DF1002;
constexpr uint32_t kDisplayClass = 0x030000;

// The card pulls the pin low. That is seen only once the pin is switched to be an input.
class PresencePin final : public SimulatedDevice {
 public:
  std::optional<uint32_t> ReadMemory(uint64_t address, uint8_t /*width*/) override {
    if (address == kMultiplexer) return multiplexer_;
    if (address != kControl) return std::nullopt;
    const bool is_input = multiplexer_ == kGeneralPurpose && (control_ & kOutputEnable) == 0;
    return is_input ? control_ & ~kLevel : control_ | kLevel;
  }

  bool WriteMemory(uint64_t address, uint8_t /*width*/, uint32_t value) override {
    if (address == kMultiplexer) multiplexer_ = value;
    if (address == kControl) control_ = value;
    return address == kMultiplexer || address == kControl;
  }

 private:
  static constexpr uint64_t kPin = 0x84;
  static constexpr uint64_t kMultiplexer = 0xFED80D00 + kPin;
  static constexpr uint64_t kControl = 0xFED81500 + 4 * kPin;
  static constexpr uint32_t kGeneralPurpose = 2;
  static constexpr uint32_t kLevel = 1 << 16;
  static constexpr uint32_t kOutputEnable = 1 << 23;

  uint32_t multiplexer_ = 0;
  uint32_t control_ = kOutputEnable;
};

// Power management first, as on real bridges, then PCI Express.
void AddCapabilities(SimulatedFunction& bridge) {
  constexpr size_t kStatus = 0x06;
  constexpr uint32_t kHasCapabilities = 1 << 4;
  constexpr size_t kFirstCapability = 0x34;
  constexpr uint32_t kPowerManagement = 0x50;
  constexpr uint32_t kExpress = 0x58;
  constexpr uint32_t kThirdGenerationBySixteen = 3 | 16 << 4;
  bridge.Set(kStatus, 2, kHasCapabilities);
  bridge.Set(kFirstCapability, 1, kPowerManagement);
  bridge.Set(kPowerManagement, 2, kExpress << 8 | 0x01);
  bridge.Set(kExpress, 2, 0x10);
  bridge.Set(kExpress + 12, 4, kThirdGenerationBySixteen);  // Link capabilities.
  bridge.Set(kExpress + 18, 2, kThirdGenerationBySixteen);  // Link status.
}

}  // namespace

EFI_STATUS StartGraphicsSlot() {
  AttachDevice(Resident<PresencePin>());
  AddCapabilities(AddPciBridge(kSlotBridge, kRootPortId, kCard.bus));
  return PublishPciFunction(AddPciFunction(kCard, kCardId, kDisplayClass), kSlotBridge);
}

}  // namespace board
