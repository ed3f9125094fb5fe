#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

enum class BbsType : uint16_t {
  Floppy = 1,
  HardDisk = 2,
  CdRom = 3,
  Pcmcia = 4,
  Usb = 5,
  EmbeddedNetwork = 6,
  Bev = 0x80,
};

// Boot priorities count up from 0; these are the ones with a meaning of their own.
inline constexpr uint16_t kBbsDoNotBoot = 0xFFFC;
inline constexpr uint16_t kBbsLowestPriority = 0xFFFD;
inline constexpr uint16_t kBbsUnprioritised = 0xFFFE;
inline constexpr uint16_t kBbsIgnore = 0xFFFF;

// One device that the legacy BIOS can boot.
struct [[gnu::packed]] BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Class;
  uint8_t SubClass;
  uint16_t MfgStringOffset;
  uint16_t MfgStringSegment;
  BbsType DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset;
  uint16_t BootHandlerSegment;
  uint16_t DescStringOffset;  // A real-mode address of ASCII text; 0:0 for none.
  uint16_t DescStringSegment;
  uint32_t InitPerReserved;
  uint32_t AdditionalIrqHandlers[4];
  uint8_t AssignedDriveNumber;
  uint32_t AdditionalDiskHandlers[2];
  EFI_HANDLE Handle;  // This platform's use of the two vendor fields.
};
static_assert(sizeof(BBS_TABLE) == 69);

// One IDE channel. BBS entries 2n + 1 and 2n + 2 are the master and slave of channel n.
struct [[gnu::packed]] HDD_INFO {
  uint16_t Status;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint16_t CommandBaseAddress;
  uint16_t ControlBaseAddress;
  uint16_t BusMasterAddress;
  uint8_t HddIrq;
  uint16_t IdentifyDrive[2][256];
};
static_assert(sizeof(HDD_INFO) == 1045 && offsetof(HDD_INFO, IdentifyDrive) == 21);

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr Guid kGuid{"DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"};

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // Boots the BBS entries in priority order; returns only when that failed.
  EFI_STATUS(EFIAPI* LegacyBoot)
  (EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* option, uint32_t options_size,
   void* options);
  void* UpdateKeyboardLedStatus;
  // The tables stay the BIOS's; callers write the boot priorities in place.
  EFI_STATUS(EFIAPI* GetBbsInfo)
  (EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hdd_count, HDD_INFO** hdd_info, uint16_t* bbs_count,
   BBS_TABLE** bbs_table);
};
