#pragma once

#include "uefi/types.h"

using EFI_LBA = uint64_t;

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};
static_assert(sizeof(EFI_BLOCK_IO_MEDIA) == 32);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr Guid kGuid{"964E5B21-6459-11D2-8E39-00A0C969723B"};
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(Self* self, bool extended_verification);
  EFI_STATUS(EFIAPI* ReadBlocks)
  (Self* self, uint32_t media_id, EFI_LBA lba, size_t size, void* buffer);
  EFI_STATUS(EFIAPI* WriteBlocks)
  (Self* self, uint32_t media_id, EFI_LBA lba, size_t size, const void* buffer);
  EFI_STATUS(EFIAPI* FlushBlocks)(Self* self);
};
