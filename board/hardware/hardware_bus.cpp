#include "board/hardware/hardware_bus.h"

#include "base/resident.h"
#include "board/board.h"
#include "platform/hardware/hardware.h"

namespace board {
namespace {

using Self = HARDWARE_ACCESS_PROTOCOL;

struct HardwareBus {
  Self protocol{};
  Self* machine = nullptr;
  std::vector<SimulatedDevice*> devices;
};

HardwareBus& Bus() { return Resident<HardwareBus>(); }

// The answer of the first device that claims the access.
template <auto kAccess, typename... Args>
auto Offer(Args... args) {
  decltype((Bus().devices[0]->*kAccess)(args...)) answer{};
  for (SimulatedDevice* device : Bus().devices) {
    answer = (device->*kAccess)(args...);
    if (answer) break;
  }
  return answer;
}

uint32_t EFIAPI ReadPort(Self* /*self*/, uint16_t port, uint8_t width) {
  const auto value = Offer<&SimulatedDevice::ReadPort>(port, width);
  return value ? *value : Bus().machine->ReadPort(Bus().machine, port, width);
}

void EFIAPI WritePort(Self* /*self*/, uint16_t port, uint8_t width, uint32_t value) {
  if (Offer<&SimulatedDevice::WritePort>(port, width, value)) return;
  Bus().machine->WritePort(Bus().machine, port, width, value);
}

uint32_t EFIAPI ReadMemory(Self* /*self*/, uint64_t address, uint8_t width) {
  return Offer<&SimulatedDevice::ReadMemory>(address, width)
      .value_or(UINT32_MAX >> (32 - 8 * width));
}

void EFIAPI WriteMemory(Self* /*self*/, uint64_t address, uint8_t width, uint32_t value) {
  Offer<&SimulatedDevice::WriteMemory>(address, width, value);
}

uint64_t EFIAPI ReadMsr(Self* /*self*/, uint32_t index) {
  return Offer<&SimulatedDevice::ReadMsr>(index).value_or(0);
}

void EFIAPI WriteMsr(Self* /*self*/, uint32_t index, uint64_t value) {
  Offer<&SimulatedDevice::WriteMsr>(index, value);
}

void EFIAPI Cpuid(Self* /*self*/, uint32_t leaf, uint32_t subleaf, CpuidResult* result) {
  Bus().machine->Cpuid(Bus().machine, leaf, subleaf, result);
  for (SimulatedDevice* device : Bus().devices) device->AmendCpuid(leaf, *result);
}

uint64_t EFIAPI ReadTimeStampCounter(Self* /*self*/) {
  return Bus().machine->ReadTimeStampCounter(Bus().machine);
}

}  // namespace

EFI_STATUS StartHardwareBus() {
  HardwareBus& bus = Bus();
  bus.protocol = {ReadPort, WritePort, ReadMemory, WriteMemory,
                  ReadMsr,  WriteMsr,  Cpuid,      ReadTimeStampCounter};

  const std::vector<EFI_HANDLE> earlier = HandlesWith<Self>();
  if (earlier.empty()) {
    bus.machine = &platform::NativeHardware();
    return Publish(&bus.protocol).status();
  }
  // The machine itself is simulated; the board goes in front of it.
  bus.machine = ProtocolOn<Self>(earlier.front());
  return Boot().ReinstallProtocolInterface(earlier.front(), &Self::kGuid, bus.machine,
                                           &bus.protocol);
}

void AttachDevice(SimulatedDevice& device) { Bus().devices.push_back(&device); }

}  // namespace board
