#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocols/hardware_access.h"
#include "tests/host_firmware/calls.h"

namespace host {

class Firmware;

// Ports, memory-mapped registers and MSRs that hold what was last written, and a log of it all.
// Unset ports and memory read as all ones, as an empty bus does; unset MSRs and CPUID leaves as 0.
// The time-stamp counter follows virtual time, and port 0xCF9 resets the machine.
class Hardware {
 public:
  enum class Space { Port, Memory, Msr };
  struct Access {
    Space space;
    bool is_write;
    uint64_t address;
    uint64_t value;
    friend bool operator==(const Access&, const Access&) = default;
  };
  static constexpr uint64_t kTicksPerMicrosecond = 3000;

  explicit Hardware(Firmware& firmware);

  // Not logged. `width` is in bytes, and does not apply to MSRs.
  void Set(Space space, uint64_t address, uint64_t value, size_t width = 1);
  uint64_t Get(Space space, uint64_t address, size_t width = 1) const;
  std::vector<Access> Writes() const;
  HARDWARE_ACCESS_PROTOCOL* protocol() { return &protocol_; }

  std::map<uint32_t, CpuidResult> cpuid;
  std::vector<Access> log;
  // What was written to port 0xE9, which is kept out of the log.
  std::string debug_output;
  // Plays a device: sees every access, and may give the result of a read.
  std::function<std::optional<uint64_t>(const Access&)> device;

 private:
  static Hardware& Of(HARDWARE_ACCESS_PROTOCOL* self);
  template <Space kSpace, class Value, class Address, class... Width>
  static Value EFIAPI Read(HARDWARE_ACCESS_PROTOCOL* self, Address address, Width... width);
  template <Space kSpace, class Address>
  static void EFIAPI Write(HARDWARE_ACCESS_PROTOCOL* self, Address address, uint8_t width,
                           uint32_t value);
  static void EFIAPI WriteMsr(HARDWARE_ACCESS_PROTOCOL* self, uint32_t index, uint64_t value);
  static void EFIAPI Cpuid(HARDWARE_ACCESS_PROTOCOL* self, uint32_t leaf, uint32_t subleaf,
                           CpuidResult* result);
  static uint64_t EFIAPI ReadTimeStampCounter(HARDWARE_ACCESS_PROTOCOL* self);
  void Store(const Access& access, size_t width);

  Firmware& firmware_;
  Interface<HARDWARE_ACCESS_PROTOCOL, Hardware> protocol_{this};
  std::map<std::pair<Space, uint64_t>, uint64_t> cells_;  // A byte each, or a whole MSR.
};

}  // namespace host
