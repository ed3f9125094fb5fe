#include "board/raid/raid_array.h"

#include <algorithm>
#include <array>
#include <bit>

#include "board/board.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"

namespace board {
namespace {

// Ports 0, 1, 2 and 4 are SATA, port 3 is a PCIe slot on the controller, and port 5 is empty.
constexpr std::array<std::optional<RaidDisk>, kRaidPorts> kDisks{{
    RaidDisk{RaidPortType::Sata, u"KESTO KS-860 500GB", u"S3Z1NB0K412736", 476'940},
    RaidDisk{RaidPortType::Sata, u"KESTO KS-860 500GB", u"S3Z1NB0K412751", 476'940},
    RaidDisk{RaidPortType::Sata, u"KESTO KH-2000 2TB", u"WX21D94K7F3C", 1'907'729},
    RaidDisk{RaidPortType::Pcie, u"KESTO KN-970 1TB", u"S5P2NG0R208116", 953'869},
    RaidDisk{RaidPortType::Sata, u"KESTO KH-2000 2TB", u"WX21D94K8A07", 1'907'729},
    std::nullopt,
}};

using StoredVolumes = std::array<RaidVolume, kRaidVolumes>;

constexpr platform::VariableName kVolumes{u"RaidVolumes", kBoardVariableGuid};

StoredVolumes ReadVolumes() {
  return platform::ReadVariableAs<StoredVolumes>(kVolumes).value_or({});
}

// Disks that are part of a volume, or missing, are never taken for a new one.
uint8_t MemberPorts(const StoredVolumes& volumes) {
  uint8_t ports = 0;
  for (const RaidVolume& volume : volumes) ports |= volume.members;
  return ports;
}

bool FitsLevel(RaidLevelCode level, int disks) {
  switch (level) {
    case RaidLevelCode::Raid0:
      return disks >= 2;
    case RaidLevelCode::Raid1:
      return disks == 2;
    case RaidLevelCode::Raid5:
      return disks >= 3;
    case RaidLevelCode::Raid10:
      return disks == 4;
  }
  return false;
}

bool OfOneKind(uint8_t ports) {
  std::optional<RaidPortType> kind;
  for (int port = 0; port < kRaidPorts; ++port) {
    if ((ports & (1U << port)) == 0) continue;
    if (kind && *kind != kDisks[port]->type) return false;
    kind = kDisks[port]->type;
  }
  return true;
}

}  // namespace

const RaidDisk* RaidDiskOn(int port) {
  if (port < 0 || port >= kRaidPorts || !kDisks[port]) return nullptr;
  return &*kDisks[port];
}

uint8_t RaidDiskPorts() {
  uint8_t ports = 0;
  for (int port = 0; port < kRaidPorts; ++port) ports |= kDisks[port] ? 1U << port : 0;
  return ports;
}

uint8_t FreeRaidPorts() { return RaidDiskPorts() & ~MemberPorts(ReadVolumes()); }

uint8_t RaidVolumeBits() {
  uint8_t bits = 0;
  const StoredVolumes volumes = ReadVolumes();
  for (int volume = 0; volume < kRaidVolumes; ++volume) {
    bits |= volumes[volume].members != 0 ? 1U << volume : 0;
  }
  return bits;
}

std::optional<RaidVolume> RaidVolumeAt(int volume) {
  if (volume < 0 || volume >= kRaidVolumes) return std::nullopt;
  const RaidVolume stored = ReadVolumes()[volume];
  return stored.members != 0 ? std::optional(stored) : std::nullopt;
}

Result<int> CreateRaidVolume(RaidLevelCode level, uint8_t ports, uint8_t strip_kib) {
  StoredVolumes volumes = ReadVolumes();
  const bool free = (ports & ~(RaidDiskPorts() & ~MemberPorts(volumes))) == 0;
  if (ports == 0 || !free || !OfOneKind(ports) || !FitsLevel(level, std::popcount(ports))) {
    return Error(EFI_INVALID_PARAMETER);
  }
  const auto slot = std::find_if(volumes.begin(), volumes.end(),
                                 [](const RaidVolume& volume) { return volume.members == 0; });
  if (slot == volumes.end()) return Error(EFI_OUT_OF_RESOURCES);
  const bool striped = level == RaidLevelCode::Raid0;
  *slot = {.members = ports, .level = level, .strip_kib = striped ? strip_kib : uint8_t{0}};
  TRY(platform::WriteVariableAs(kVolumes, platform::kStoredVariable, volumes));
  return static_cast<int>(slot - volumes.begin());
}

uint64_t RaidVolumeSizeMb(const RaidVolume& volume) {
  uint64_t smallest = UINT64_MAX;
  int disks = 0;
  for (int port = 0; port < kRaidPorts; ++port) {
    if ((volume.members & (1U << port)) == 0 || !kDisks[port]) continue;
    smallest = std::min<uint64_t>(smallest, kDisks[port]->size_mb);
    ++disks;
  }
  if (disks == 0) return 0;
  switch (volume.level) {
    case RaidLevelCode::Raid0:
      return smallest * disks;
    case RaidLevelCode::Raid5:
      return smallest * (disks - 1);
    case RaidLevelCode::Raid10:
      return smallest * 2;
    case RaidLevelCode::Raid1:
      break;
  }
  return smallest;
}

std::u16string RaidSizeText(uint64_t size_mb) {
  const uint64_t tenths = size_mb * 10 / 1024;
  return platform::WideSPrint(u"%d.%dGB", tenths / 10, tenths % 10);
}

std::u16string RaidLevelText(RaidLevelCode level) {
  switch (level) {
    case RaidLevelCode::Raid0:
      return u"RAID0(Stripe)";
    case RaidLevelCode::Raid1:
      return u"RAID1(Mirror)";
    case RaidLevelCode::Raid5:
      return u"RAID5(Parity)";
    case RaidLevelCode::Raid10:
      return u"RAID10(RAID0+1)";
  }
  return u"";
}

std::u16string RaidVolumeName(int volume) { return platform::WideSPrint(u"Volume%d", volume + 1); }

}  // namespace board
