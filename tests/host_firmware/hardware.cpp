#include "tests/host_firmware/hardware.h"

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr uint16_t kDebugPort = 0xE9;
constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kResetProcessor = 0x04;
constexpr uint8_t kFullReset = 0x08;

}  // namespace

Hardware& Hardware::Of(HARDWARE_ACCESS_PROTOCOL* self) {
  return *static_cast<Interface<HARDWARE_ACCESS_PROTOCOL, Hardware>*>(self)->owner;
}

template <Hardware::Space kSpace, class Value, class Address, class... Width>
Value EFIAPI Hardware::Read(HARDWARE_ACCESS_PROTOCOL* self, Address address, Width... width) {
  Hardware& hardware = Of(self);
  Access access{kSpace, false, address, hardware.Get(kSpace, address, width...)};
  if (hardware.device) access.value = hardware.device(access).value_or(access.value);
  hardware.log.push_back(access);
  return static_cast<Value>(access.value);
}

template <Hardware::Space kSpace, class Address>
void EFIAPI Hardware::Write(HARDWARE_ACCESS_PROTOCOL* self, Address address, uint8_t width,
                            uint32_t value) {
  Of(self).Store({kSpace, true, address, value}, width);
}

void EFIAPI Hardware::WriteMsr(HARDWARE_ACCESS_PROTOCOL* self, uint32_t index, uint64_t value) {
  Of(self).Store({Space::Msr, true, index, value}, sizeof value);
}

void EFIAPI Hardware::Cpuid(HARDWARE_ACCESS_PROTOCOL* self, uint32_t leaf, uint32_t,
                            CpuidResult* result) {
  *result = Of(self).cpuid[leaf];
}

uint64_t EFIAPI Hardware::ReadTimeStampCounter(HARDWARE_ACCESS_PROTOCOL* self) {
  Scheduler& scheduler = Of(self).firmware_.scheduler();
  scheduler.TimeStampRead();
  return scheduler.now() * kTicksPerMicrosecond;
}

Hardware::Hardware(Firmware& firmware) : firmware_(firmware) {
  protocol_.ReadPort = Read<Space::Port>;
  protocol_.ReadMemory = Read<Space::Memory>;
  protocol_.ReadMsr = Read<Space::Msr>;
  protocol_.WritePort = Write<Space::Port>;
  protocol_.WriteMemory = Write<Space::Memory>;
  protocol_.WriteMsr = WriteMsr;
  protocol_.Cpuid = Cpuid;
  protocol_.ReadTimeStampCounter = ReadTimeStampCounter;
}

void Hardware::Store(const Access& access, size_t width) {
  if (access.space == Space::Port && access.address == kDebugPort) {
    debug_output += static_cast<char>(access.value);
    return;
  }
  log.push_back(access);
  Set(access.space, access.address, access.value, width);
  if (device) device(access);
  if (access.space == Space::Port && access.address == kResetControlPort &&
      (access.value & kResetProcessor) != 0) {
    firmware_.ResetSystem((access.value & kFullReset) != 0 ? EfiResetCold : EfiResetWarm);
  }
}

void Hardware::Set(Space space, uint64_t address, uint64_t value, size_t width) {
  if (space == Space::Msr) {
    cells_[{space, address}] = value;
    return;
  }
  for (size_t i = 0; i < width; ++i) cells_[{space, address + i}] = value >> (8 * i) & 0xFF;
}

uint64_t Hardware::Get(Space space, uint64_t address, size_t width) const {
  const auto cell = [&](uint64_t at, uint64_t unset) {
    const auto found = cells_.find({space, at});
    return found != cells_.end() ? found->second : unset;
  };
  if (space == Space::Msr) return cell(address, 0);
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= cell(address + i, 0xFF) << (8 * i);
  return value;
}

std::vector<Hardware::Access> Hardware::Writes() const {
  std::vector<Access> writes = log;
  std::erase_if(writes, [](const Access& access) { return !access.is_write; });
  return writes;
}

}  // namespace host
