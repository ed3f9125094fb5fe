#pragma once

#include <optional>

#include "protocols/hardware_access.h"

namespace board {

// A piece of hardware that the driver expects and the emulator lacks. It answers the accesses that
// are its own, and declines the others with nullopt or false. Widths are in bytes.
class SimulatedDevice {
 public:
  virtual ~SimulatedDevice() = default;

  virtual std::optional<uint32_t> ReadPort(uint16_t /*port*/, uint8_t /*width*/) { return {}; }
  virtual bool WritePort(uint16_t /*port*/, uint8_t /*width*/, uint32_t /*value*/) { return false; }
  virtual std::optional<uint32_t> ReadMemory(uint64_t /*address*/, uint8_t /*width*/) { return {}; }
  virtual bool WriteMemory(uint64_t /*address*/, uint8_t /*width*/, uint32_t /*value*/) {
    return false;
  }
  virtual std::optional<uint64_t> ReadMsr(uint32_t /*index*/) { return {}; }
  virtual bool WriteMsr(uint32_t /*index*/, uint64_t /*value*/) { return false; }
  // May change the real processor's answer.
  virtual void AmendCpuid(uint32_t /*leaf*/, CpuidResult& /*result*/) {}
};

// Takes over the driver's hardware accesses. Ports that no device claims are the emulator's own.
// Unclaimed memory addresses and MSRs are not there at all, since they would mean something else
// to the emulator: writes are dropped, memory reads as all ones and an MSR as zero.
EFI_STATUS StartHardwareBus();

// The device must live as long as the board: make it a Resident.
void AttachDevice(SimulatedDevice& device);

}  // namespace board
