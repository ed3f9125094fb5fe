#pragma once

// The exchange with the platform's RAID driver. The wizard never makes volumes itself: it answers
// the driver's form as a person would, through the driver's configuration access, and reads what
// the driver writes into its store and its strings.

#include <cstdint>
#include <optional>
#include <string>

#include "protocols/raid_config.h"

namespace utilities {

// The kind of port that the user wants the new volume on.
enum class RaidPortMode : uint8_t { Pcie = 0, Sata = 1 };

enum class RaidLevel : uint8_t { Raid0, Raid1, Raid5, Raid10 };

enum class RaidRequestKind : uint8_t {
  CreateRaid0 = 1,
  CreateRaid1 = 2,
  PortBitmap = 6,  // The ports that hold a disk.
  DiskText = 8,
  CreateRaid5 = 9,
  CreateRaid10 = 10,
  VolumeBitmap = 11,
  VolumeText = 12,
  MemberBitmap = 13,  // Of volume `index`.
  MemberText = 14,
  VolumeName = 15,
  VolumeDetails = 16,  // VolumeText with the status.
};

// What one request gave back: a bitmap, or a text. Both stay empty when the driver is missing.
struct RaidReply {
  uint8_t value = 0;
  std::optional<std::u16string> text;
};

// How a request judges disks. Outside the volume page, only disks of the chosen kind are
// described.
struct RaidRequestContext {
  RaidPortMode mode = RaidPortMode::Pcie;
  bool volume_page_open = false;
  // The ports that the user confirmed, for a creation request.
  uint8_t confirmed_ports = 0;
};

// One exchange. False only when making the connection failed; the next request tries again.
bool RaidHiiConfigRequest(RaidRequestKind kind, const RaidRequestContext& context, uint8_t index,
                          RaidReply* reply);

// Whether the driver answers at all.
bool IsRaidDriverPresent();

// The usable disks that are offered for a new volume: of the chosen kind, with a known kind.
int CountUsableDisks(RaidPortMode mode);
// Those of the bitmap, in port order, at most `limit` of them unless it is 0.
uint8_t SelectDisks(uint8_t ports, RaidPortMode mode, int limit);
// The disks that a new volume of that level would be made of: offered ones of the chosen kind.
uint8_t ProposeDisks(RaidLevel level, RaidPortMode mode);
// How many disks a level takes for a new volume; 0 for all that are offered.
int DiskLimit(RaidLevel level);
RaidRequestKind CreationRequest(RaidLevel level);

}  // namespace utilities
