#include "platform/hardware/hardware.h"

#include "base/owners.h"
#include "base/resident.h"

namespace platform {
namespace {

// Remembers who serves the accesses, because the time-stamp counter is read in every loop pass.
class Provider {
 public:
  Provider()
      : installed_(Event::OnProtocol(HARDWARE_ACCESS_PROTOCOL::kGuid, SetFlagNotify, &stale_)
                       .value_or({})) {}

  HARDWARE_ACCESS_PROTOCOL* Get() {
    if (stale_) {
      stale_ = !installed_;
      auto* board = Locate<HARDWARE_ACCESS_PROTOCOL>();
      access_ = board != nullptr ? board : &NativeHardware();
    }
    return access_;
  }

 private:
  bool stale_ = true;
  HARDWARE_ACCESS_PROTOCOL* access_ = nullptr;
  Event installed_;
};

template <auto kOperation, typename... Args>
auto Access(Args... args) {
  HARDWARE_ACCESS_PROTOCOL* access = Resident<Provider>().Get();
  return (access->*kOperation)(access, args...);
}

using Protocol = HARDWARE_ACCESS_PROTOCOL;

}  // namespace

uint8_t ReadPort8(uint16_t port) { return Access<&Protocol::ReadPort>(port, 1); }
void WritePort8(uint16_t port, uint8_t value) { Access<&Protocol::WritePort>(port, 1, value); }

uint8_t ReadMmio8(uint64_t address) { return Access<&Protocol::ReadMemory>(address, 1); }
uint16_t ReadMmio16(uint64_t address) { return Access<&Protocol::ReadMemory>(address, 2); }
uint32_t ReadMmio32(uint64_t address) { return Access<&Protocol::ReadMemory>(address, 4); }
void WriteMmio8(uint64_t address, uint8_t value) {
  Access<&Protocol::WriteMemory>(address, 1, value);
}
void WriteMmio16(uint64_t address, uint16_t value) {
  Access<&Protocol::WriteMemory>(address, 2, value);
}
void WriteMmio32(uint64_t address, uint32_t value) {
  Access<&Protocol::WriteMemory>(address, 4, value);
}

uint64_t ReadMsr(uint32_t index) { return Access<&Protocol::ReadMsr>(index); }
void WriteMsr(uint32_t index, uint64_t value) { Access<&Protocol::WriteMsr>(index, value); }

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result{};
  Access<&Protocol::Cpuid>(leaf, subleaf, &result);
  return result;
}

uint64_t ReadTimeStampCounter() { return Access<&Protocol::ReadTimeStampCounter>(); }

}  // namespace platform
