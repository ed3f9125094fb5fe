#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "protocols/raid_config.h"

namespace board {

enum class RaidPortType : uint8_t { Sata, Pcie };

// A disk on one of the RAID controller's ports.
struct RaidDisk {
  RaidPortType type;
  const char16_t* model;
  const char16_t* serial;
  uint32_t size_mb;
};

// A volume, as the controller keeps it on its disks. `members` is a port bitmap.
struct RaidVolume {
  uint8_t members = 0;
  RaidLevelCode level = RaidLevelCode::Raid0;
  uint8_t strip_kib = 0;
  uint8_t reserved = 0;
};
static_assert(sizeof(RaidVolume) == 4);

// Null for an empty port, or one beyond the last.
const RaidDisk* RaidDiskOn(int port);
uint8_t RaidDiskPorts();
// The disks that belong to no volume.
uint8_t FreeRaidPorts();
uint8_t RaidVolumeBits();
std::optional<RaidVolume> RaidVolumeAt(int volume);

// Makes a volume of those ports and keeps it across resets: its number. The ports must be free
// disks of one kind, as many as the level takes, and a volume slot must be free.
Result<int> CreateRaidVolume(RaidLevelCode level, uint8_t ports, uint8_t strip_kib);

// For the driver's texts: "476.9GB", "RAID1(Mirror)", "Volume1".
std::u16string RaidSizeText(uint64_t size_mb);
std::u16string RaidLevelText(RaidLevelCode level);
std::u16string RaidVolumeName(int volume);
uint64_t RaidVolumeSizeMb(const RaidVolume& volume);

}  // namespace board
