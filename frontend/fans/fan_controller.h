#pragma once

// Turns a fan curve into the registers of the board's hardware-monitor chip.

#include "protocols/coolix_fan_data.h"

namespace frontend {

// `number` is the controller's: 1 or 2. With `stop`, a manual curve lets the fan stand still below
// its lower point. Does nothing without HARDWARE_MONITOR_PROTOCOL.
void ProgramFanFromTable(uint8_t number, const FanTable& table, FanProfile profile, bool stop);

// `header` is one of the bits of FanOutputRegisters.
void SetFanOutputMode(uint32_t header, FanVariant variant);

}  // namespace frontend
