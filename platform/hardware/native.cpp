#include "base/resident.h"
#include "platform/hardware/hardware.h"

namespace platform {
namespace {

using Self = HARDWARE_ACCESS_PROTOCOL;

uint32_t EFIAPI In(Self* /*self*/, uint16_t port, uint8_t width) {
  uint32_t value = 0;
  if (width == 1) asm volatile("inb %w1, %b0" : "+a"(value) : "Nd"(port));
  if (width == 2) asm volatile("inw %w1, %w0" : "+a"(value) : "Nd"(port));
  if (width == 4) asm volatile("inl %w1, %0" : "+a"(value) : "Nd"(port));
  return value;
}

void EFIAPI Out(Self* /*self*/, uint16_t port, uint8_t width, uint32_t value) {
  if (width == 1) asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
  if (width == 2) asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port));
  if (width == 4) asm volatile("outl %0, %w1" : : "a"(value), "Nd"(port));
}

uint32_t EFIAPI Load(Self* /*self*/, uint64_t address, uint8_t width) {
  if (width == 1) return *reinterpret_cast<volatile uint8_t*>(address);
  if (width == 2) return *reinterpret_cast<volatile uint16_t*>(address);
  return *reinterpret_cast<volatile uint32_t*>(address);
}

void EFIAPI Store(Self* /*self*/, uint64_t address, uint8_t width, uint32_t value) {
  if (width == 1) *reinterpret_cast<volatile uint8_t*>(address) = value;
  if (width == 2) *reinterpret_cast<volatile uint16_t*>(address) = value;
  if (width == 4) *reinterpret_cast<volatile uint32_t*>(address) = value;
}

uint64_t EFIAPI Rdmsr(Self* /*self*/, uint32_t index) {
  uint32_t low = 0;
  uint32_t high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void EFIAPI Wrmsr(Self* /*self*/, uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

void EFIAPI Identify(Self* /*self*/, uint32_t leaf, uint32_t subleaf, CpuidResult* result) {
  asm volatile("cpuid"
               : "=a"(result->eax), "=b"(result->ebx), "=c"(result->ecx), "=d"(result->edx)
               : "a"(leaf), "c"(subleaf));
}

uint64_t EFIAPI Rdtsc(Self* /*self*/) { return __builtin_ia32_rdtsc(); }

struct Instructions {
  Self access{In, Out, Load, Store, Rdmsr, Wrmsr, Identify, Rdtsc};
};

}  // namespace

HARDWARE_ACCESS_PROTOCOL& NativeHardware() { return Resident<Instructions>().access; }

}  // namespace platform
