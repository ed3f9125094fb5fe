#pragma once

// What the board measures, for the system information and the hardware monitor.

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

struct BOARD_DATA_PROTOCOL {
  static constexpr Guid kGuid{"C95F8BD2-6C07-488D-95D3-603597ACFABF"};

  uint32_t ProcessorMhz;
  uint32_t BaseClockTenthsOfMhz;
  uint32_t RatioThousandths;
  uint32_t MemoryMhz;
  uint32_t MemoryMegabytes;
};

enum class SensorCode : uint16_t {
  None = 0,
  ProcessorTemperature = 2394,
  BoardTemperature = 2396,
  ProcessorFan = 2398,
  ChassisFan = 2400,
  Pump = 2402,
  CoreVoltage = 2404,
  Rail3V3 = 2406,
  Rail5V = 2408,
  Rail12V = 2410,
};

struct SENSOR_READING_PROTOCOL {
  static constexpr Guid kGuid{"4F52A445-7682-45AB-CEB2-152E0C2DB4E6"};

  uint32_t(EFIAPI* ReadTemperature)(SensorCode sensor);  // In tenths of a degree Celsius.
  uint32_t(EFIAPI* ReadVoltage)(SensorCode sensor);      // In millivolts.
  uint32_t(EFIAPI* ReadFanSpeed)(SensorCode sensor);     // In revolutions a minute.
};

struct MemoryModuleRecord {
  char16_t name[52];
  uint64_t megabytes;
  uint64_t mhz;
};
static_assert(offsetof(MemoryModuleRecord, megabytes) == 104);

struct MEMORY_MODULE_PROTOCOL {
  static constexpr Guid kGuid{"2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"};

  // Fails for an empty slot.
  EFI_STATUS(EFIAPI* GetModule)(uint8_t slot, MemoryModuleRecord* record);
};
