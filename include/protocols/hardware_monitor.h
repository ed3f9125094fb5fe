#pragma once

#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// The registers of the chip that measures the board and drives its fans.
struct HARDWARE_MONITOR_PROTOCOL {
  static constexpr Guid kGuid{"6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"};

  void* reserved[4];
  EFI_STATUS(EFIAPI* ReadRegister)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS(EFIAPI* WriteRegister)(uint8_t bank, uint8_t index, uint8_t value);
};

struct MonitorRegister {
  uint8_t bank;
  uint8_t index;
};

// Those of fan number 1 or 2. Slopes are in eighths of a duty step for each degree.
struct FanRegisters {
  static constexpr uint8_t kAutomatic = 0x80;
  // Of `slope_change`, `latch` and kUpdate.
  static constexpr uint8_t kEnableBit = 0x80;
  static constexpr uint8_t kSlopeMask = 0x7F;
  static constexpr MonitorRegister kUpdate{0, 0x0A};

  constexpr explicit FanRegisters(uint8_t number) : number_(number) {}

  // kAutomatic, or the temperature below which the fan stops.
  constexpr MonitorRegister control() const { return First(0); }
  constexpr MonitorRegister start_temperature() const { return First(1); }
  constexpr MonitorRegister full_temperature() const { return First(2); }
  constexpr MonitorRegister start_duty() const { return First(3); }
  constexpr MonitorRegister slope() const { return First(4); }
  constexpr MonitorRegister hysteresis() const { return First(5); }
  // Where the second segment starts, and by how much it is steeper.
  constexpr MonitorRegister bend_temperature() const { return Second(0); }
  constexpr MonitorRegister slope_change() const { return Second(1); }
  constexpr MonitorRegister bend_hysteresis() const { return Second(3); }
  // Setup keeps the chip's further segments switched off.
  constexpr MonitorRegister third_slope_change() const { return Second(5); }
  constexpr MonitorRegister fourth_slope_change() const { return Second(9); }
  constexpr MonitorRegister latch() const { return {0, static_cast<uint8_t>(0x14 + number_)}; }

 private:
  constexpr MonitorRegister First(int offset) const {
    return {0, static_cast<uint8_t>(0x60 + 8 * (number_ - 1) + offset)};
  }
  constexpr MonitorRegister Second(int offset) const {
    return {2, static_cast<uint8_t>(0x10 + 16 * (number_ - 1) + offset)};
  }

  uint8_t number_;
};

// Two 32-bit registers in memory with one bit for each header.
struct FanOutputRegisters {
  static constexpr uint64_t kDriven = 0xFEC30000;
  static constexpr uint64_t kPwm = 0xFEC30008;  // Clear: voltage control.

  static constexpr uint32_t kProcessorFan = 1 << 1;
  static constexpr uint32_t kPump = 1 << 2;
  static constexpr uint32_t kChassisFan = 1 << 3;
};
