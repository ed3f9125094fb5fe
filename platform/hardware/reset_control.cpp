#include "platform/hardware/reset_control.h"

#include <cstdint>

#include "platform/hardware/hardware.h"

namespace platform {
namespace {

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetArmed = 1 << 3;
constexpr uint8_t kFullReset = 0x0E;

}  // namespace

bool IsFullResetArmed() { return (ReadPort8(kResetControlPort) & kFullResetArmed) != 0; }

void WriteFullReset() { WritePort8(kResetControlPort, kFullReset); }

}  // namespace platform
