#pragma once

// Whether a graphics card sits in the board's slot, whose it is and how its link runs.

#include <optional>

#include "frontend/system/pci_config.h"

namespace frontend {

inline constexpr int kSlotLanes = 16;
inline constexpr int kSlotNumber = 1;

struct SlotDeviceRecord {
  static constexpr uint16_t kAmd = 0x1002;
  static constexpr uint16_t kNvidia = 0x10DE;

  uint16_t vendor = 0;
  // All three are 0 when the bridge tells nothing about its link. Speeds are generations.
  uint8_t maximum_speed = 0;
  uint8_t speed = 0;
  uint8_t width = 0;
};

struct SlotviewInfo {
  std::optional<SlotDeviceRecord> card;
};

// Looks only at the first call in the driver's life.
const SlotviewInfo& GetSlotviewInfo();

}  // namespace frontend
