#pragma once

#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// The board's tuning driver. Both operations act on the usage scenario and the cooler that the
// working copy of Setup holds (tuning_scenario and tuning_cooler).
struct OC_TUNING_PROTOCOL {
  static constexpr Guid kGuid{"B4FE32E9-2810-41E0-B443-1DFDAB14E0F0"};

  enum class Item : uint8_t { Processor = 0, Memory = 1 };

  // The gain, in percent, that the tuning would bring to the item.
  uint8_t(EFIAPI* EstimateGain)(Item item);
  // Writes the tuning into the working copies of the board's settings; a save stores it.
  void(EFIAPI* ApplyTuning)();
};

// Setup.tuning_scenario; 0 while none was chosen.
enum class TuningScenario : uint8_t { None = 0, DailyComputing = 1, Gaming = 2 };
// Setup.tuning_cooler.
enum class TuningCooler : uint8_t { Box = 0, Tower = 1, Water = 2, NotSure = 3 };
