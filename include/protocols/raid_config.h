#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

// What the setup wizard relies on of the platform's RAID driver: the store of its form, the
// questions that it answers through configuration access, and the strings in which it describes a
// disk or a volume when asked.

// The driver's configuration access is on the handle whose device path begins with this vendor
// node; its package list has the GUID of the store.
inline constexpr Guid kRaidDriverPathGuid{"6AFD57F7-ED36-4BAD-9B8A-BA541520EF51"};

inline constexpr int kRaidPorts = 6;
inline constexpr int kRaidVolumes = 4;

enum class RaidLevelCode : uint8_t { Raid0 = 0, Raid1 = 2, Raid5 = 4, Raid10 = 8 };

// The store of the driver's form. Port bitmaps have bit j for port j.
struct RstHiiConfig {
  static constexpr Guid kGuid{"D37BCD57-ABA1-44E6-A92C-898B158F2F59"};
  static constexpr char16_t kName[] = u"RstHiiConfig";
  // A port that is to be a member of the new volume.
  static constexpr uint8_t kPortTaken = 2;
  // The strip of a new RAID0 volume, in KiB.
  static constexpr uint8_t kRaid0StripKib = 64;

  uint8_t reserved0[35];
  RaidLevelCode new_volume_level;  // Offset 35.
  uint8_t reserved36[5];
  uint8_t offered_ports;  // Offset 41: the disks that are free for a new volume.
  uint8_t reserved42[3];
  uint8_t port_taken[6];  // Offset 45.
  uint8_t reserved51[17];
  uint8_t new_volume_strip;  // Offset 68.
  uint8_t reserved69[25];
  uint8_t disk_ports;  // Offset 94: the ports that hold a disk.
  uint8_t reserved95[7];
  uint8_t volume_members;  // Offset 102: of the volume last described.
  uint8_t reserved103[3];
  uint8_t volumes;  // Offset 106: bit v for volume v.
  uint8_t reserved107[5];
};
static_assert(sizeof(RstHiiConfig) == 112);
// The wizard reads nothing past the volume bitmap, so a driver's store may end there.
inline constexpr size_t kRstHiiConfigBytesUsed = offsetof(RstHiiConfig, volumes) + 1;
static_assert(kRstHiiConfigBytesUsed == 107);

// The questions of the driver's form. Those of a port or a volume step by 0x100.
namespace raid_question {
inline constexpr uint16_t kStep = 0x100;
inline constexpr uint16_t kCreateVolume = 0x8009;  // Sent first when a volume is made.
inline constexpr uint16_t kNewVolumeLevel = 0x800A;
inline constexpr uint16_t kDescribeVolume = 0x8011;  // Also fills volume_members.
inline constexpr uint16_t kNewVolumeStrip = 0x8012;
inline constexpr uint16_t kDescribeDisk = 0x8019;
inline constexpr uint16_t kDescribeMember = 0x8021;
inline constexpr uint16_t kTakePort = 0x8032;
inline constexpr uint16_t kCreateNow = 0x8124;  // Sent last: the volume is made.

constexpr uint16_t OfPort(uint16_t first, int port) { return first + kStep * port; }
}  // namespace raid_question

// The driver's strings that a description request rewrites, in its current language.
enum class RaidDriverText : uint16_t {
  VolumeName = 186,
  VolumeLevel = 189,
  VolumeSize = 194,
  VolumeStatus = 197,
  DiskPort = 275,
  DiskModel = 282,
  DiskSize = 285,
  DiskPortType = 294,  // "SATA" or "PCIe".
};

// Set to 1 by the wizard before the reset that switches the storage controller to RAID; set to 2
// by the board's storage page to open the wizard's RAID tab. The front end clears it.
inline constexpr Guid kWizardRaidFlagGuid{"4034591C-48EA-4CDC-864F-E7CB61CFD0F2"};
inline constexpr char16_t kWizardRaidFlagName[] = u"WizardRaidFlag";
enum class WizardRaidRequest : uint8_t { None = 0, EnableRaid = 1, OpenRaidTab = 2 };
