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

// One supply rail. Each has a GUID of its own.
struct VOLTAGE_READOUT_PROTOCOL {
  static constexpr Guid kCore{"2AE82C66-56F0-47CC-AC88-6413DF3D2B13"};
  static constexpr Guid kSoc{"6AFC9097-9A43-4BDC-80BF-487167967DB8"};
  static constexpr Guid kMemory{"6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"};
  static constexpr Guid kChipset{"D9E31335-3EAE-43A0-927D-353E730E9C02"};
  static constexpr Guid kChipsetIo{"7A820971-026C-4413-8509-D128274A2B7B"};
  static constexpr Guid kPll{"100B7135-7E0D-4F78-A011-5CBD6839E92A"};
  static constexpr Guid kMemoryTermination{"9655D846-8F47-4C1C-BC18-97C1837393AE"};
  static constexpr Guid kMemoryVpp{"BA096440-09FB-4703-A9FB-10EF9CA40778"};
  static constexpr Guid kVddp{"B5C460EC-F065-4B46-A46C-57A579B0BDA3"};
  static constexpr Guid kVddpStandby{"A1A9053A-BA8A-4461-BC31-A2C9DEDEE9ED"};

  EFI_STATUS(EFIAPI* Read)(uint64_t* millivolts);
};

struct MEMORY_VOLTAGE_PROTOCOL : VOLTAGE_READOUT_PROTOCOL {
  static constexpr Guid kGuid = kMemory;
};

struct ProcessorNameRecord {
  char name[49];
};

struct PROCESSOR_NAME_PROTOCOL {
  static constexpr Guid kGuid{"F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"};

  // The record stays the protocol's.
  EFI_STATUS(EFIAPI* GetName)
  (PROCESSOR_NAME_PROTOCOL* self, size_t processor, const ProcessorNameRecord** record);
};

enum class MemoryProfiles : uint8_t { None = 0, First = 1, Second = 2, Both = 3 };

// The Z.D.R. profiles: speeds for which the memory modules are rated. A choice counts through the
// profiles that exist; the number after the last one switches them off.
struct MEMORY_PROFILE_PROTOCOL {
  static constexpr Guid kGuid{"20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"};
  static constexpr uint8_t kDisabled = 0xFF;

  MemoryProfiles(EFIAPI* GetProfiles)();
  EFI_STATUS(EFIAPI* Select)(uint8_t choice);
  uint8_t(EFIAPI* GetChoice)();  // Or kDisabled.
  char16_t Name[64];             // Of the chosen profile.
};
