#pragma once

// Direct hardware access. Each call goes to the board's HARDWARE_ACCESS_PROTOCOL when there is one,
// and runs the real instruction otherwise.

#include "protocols/hardware_access.h"

namespace platform {

uint8_t ReadPort8(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);

uint8_t ReadMmio8(uint64_t address);
uint16_t ReadMmio16(uint64_t address);
uint32_t ReadMmio32(uint64_t address);
void WriteMmio8(uint64_t address, uint8_t value);
void WriteMmio16(uint64_t address, uint16_t value);
void WriteMmio32(uint64_t address, uint32_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);
uint64_t ReadTimeStampCounter();

// The processor's own instructions, for a board that passes some accesses through.
HARDWARE_ACCESS_PROTOCOL& NativeHardware();

}  // namespace platform
