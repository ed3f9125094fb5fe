#pragma once

// The hardware-monitor chip: a file of registers that says what duty each of two fans gets.

#include "protocols/coolix_fan_data.h"
#include "protocols/hardware_monitor.h"

namespace board {

// Every write through the protocol leaves a line in the debug log.
EFI_STATUS StartFanController();

uint8_t& MonitorRegisterAt(MonitorRegister where);

// What the registers of fan number 1 or 2 ask for at this temperature, up to kFullDuty.
int ProgrammedDuty(uint8_t number, int degrees);

// `header` is one of the bits of FanOutputRegisters.
FanVariant OutputVariant(uint32_t header);
void SetOutputVariant(uint32_t header, FanVariant variant);

}  // namespace board
