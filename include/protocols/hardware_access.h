#pragma once

#include "uefi/types.h"

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

// Optional. A board that installs it receives every direct hardware access of the driver in place
// of the processor. Widths are in bytes: 1, 2 or 4.
struct HARDWARE_ACCESS_PROTOCOL {
  static constexpr Guid kGuid{"6B1E5C52-7A0D-4F3B-9C41-2D8E0B57A3C6"};
  using Self = HARDWARE_ACCESS_PROTOCOL;

  uint32_t(EFIAPI* ReadPort)(Self* self, uint16_t port, uint8_t width);
  void(EFIAPI* WritePort)(Self* self, uint16_t port, uint8_t width, uint32_t value);
  uint32_t(EFIAPI* ReadMemory)(Self* self, uint64_t address, uint8_t width);
  void(EFIAPI* WriteMemory)(Self* self, uint64_t address, uint8_t width, uint32_t value);
  uint64_t(EFIAPI* ReadMsr)(Self* self, uint32_t index);
  void(EFIAPI* WriteMsr)(Self* self, uint32_t index, uint64_t value);
  void(EFIAPI* Cpuid)(Self* self, uint32_t leaf, uint32_t subleaf, CpuidResult* result);
  uint64_t(EFIAPI* ReadTimeStampCounter)(Self* self);
};
