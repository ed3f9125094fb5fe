#pragma once

// The PCI functions of the processor and the chipset that the emulator lacks. They answer in the
// configuration window at 0xF8000000, and those on buses of their own also through the root bridge.

#include <array>

#include "platform/firmware/device_path.h"

namespace board {

struct PciPlace {
  uint8_t bus;
  uint8_t device;
  uint8_t function;

  friend bool operator==(const PciPlace&, const PciPlace&) = default;
};

// The emulator has no bus with such a number.
inline constexpr uint8_t kFirstSimulatedBus = 0x20;

class SimulatedFunction {
 public:
  // `id` is the device id above the vendor id; `class_code` has its three bytes.
  SimulatedFunction(PciPlace place, uint32_t id, uint32_t class_code);

  PciPlace place() const { return place_; }
  // All ones beyond the standard registers.
  uint32_t Get(size_t offset, size_t width) const;
  void Set(size_t offset, size_t width, uint32_t value);

 private:
  PciPlace place_;
  std::array<uint8_t, 256> registers_{};
};

EFI_STATUS StartPciSpace();

SimulatedFunction& AddPciFunction(PciPlace place, uint32_t id, uint32_t class_code);
// A bridge on bus 0 with one bus behind it.
SimulatedFunction& AddPciBridge(PciPlace place, uint32_t id, uint8_t secondary_bus);

platform::DevicePath PathBehindBridge(PciPlace bridge, PciPlace function);

// Gives the function a handle with its device path and PCI I/O, which no driver can take.
EFI_STATUS PublishPciFunction(const SimulatedFunction& function, PciPlace bridge);

}  // namespace board
