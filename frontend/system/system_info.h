#pragma once

// What the board reports about itself, as numbers and as texts that are ready to show. Another
// board brings its own counts and its own implementation of this folder.

#include <optional>
#include <string>

#include "frontend/system/storage_ports.h"

namespace frontend {

struct SystemInfoProviders {
  // The rows of the three groups of the hardware-monitor panel.
  size_t processor_rows;
  size_t memory_rows;
  size_t voltage_rows;
  size_t controllable_fans;
  size_t dimm_slots;
  // Fans and pumps on the dashboard.
  size_t fan_readings;
  size_t storage_ports;
  bool has_raid_launcher;
};

inline constexpr SystemInfoProviders kSystemInfo{.processor_rows = 5,
                                                 .memory_rows = 3,
                                                 .voltage_rows = 3,
                                                 .controllable_fans = 2,
                                                 .dimm_slots = 2,
                                                 .fan_readings = 3,
                                                 .storage_ports = kStoragePortCount,
                                                 .has_raid_launcher = false};

// Once at the start of setup, when SETUP_ACCESS_PROTOCOL is in place.
void InitSystemInfo();

// Frequencies are in MHz, voltages in mV, temperatures in degrees Celsius and speeds in RPM.
enum class BoardValue : uint8_t {
  ProcessorFrequency = 0,
  BaseClockTenths = 1,
  RatioThousandths = 2,
  CoreVoltage = 3,
  ProcessorTemperature = 4,
  BoardTemperature = 5,
  MemoryFrequency = 7,
  MemoryVoltage = 8,
  MemoryMegabytes = 10,
  Rail12V = 11,
  Rail5V = 12,
  Rail3V3 = 13,
  ProcessorFan = 14,
  ChassisFan = 15,
  // Headers that this board does not have.
  SecondChassisFan = 16,
  ThirdChassisFan = 17,
  FourthChassisFan = 18,
  SecondProcessorFan = 19,
  Pump = 20,
};

// 0 when the source is absent.
uint64_t ReadBoardValue(BoardValue value);

enum class SystemText : uint8_t {
  BoardAndVersion = 0,
  ProcessorName = 1,
  ProcessorFrequency = 2,
  BaseClock = 3,
  Ratio = 4,
  CoreVoltage = 5,
  ProcessorTemperature = 6,
  BoardTemperature = 7,
  MemorySizeAndFrequency = 8,
  MemoryFrequency = 9,
  MemoryVoltage = 10,
  Empty = 11,
  MemorySize = 12,
  Rail3V3 = 13,
  Rail5V = 14,
  Rail12V = 15,
  ProcessorFan = 16,
  ChassisFan = 17,
  SecondProcessorFan = 21,
  Pump = 22,
};

// A reading outside its normal range starts with kOutOfRangeMarkup. Nothing while the working copy
// of Setup or Coolix is missing. For a fan, `speed` receives the number behind the text.
std::optional<std::u16string> GetSystemText(SystemText text, uint64_t* speed = nullptr);

// The slot's name and its module, with colour escapes.
std::u16string GetDimmText(size_t slot);

}  // namespace frontend
