#pragma once

#include "uefi/block_io.h"
#include "uefi/types.h"

// The storage under a firmware volume.
struct EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL {
  static constexpr Guid kGuid{"8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"};
  using Self = EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL;

  void* GetAttributes;
  void* SetAttributes;
  // Only for a volume that is mapped into memory.
  EFI_STATUS(EFIAPI* GetPhysicalAddress)(const Self* self, EFI_PHYSICAL_ADDRESS* address);
  // The size of that block, and how many blocks from it on have the same size.
  EFI_STATUS(EFIAPI* GetBlockSize)(const Self* self, EFI_LBA lba, size_t* size, size_t* count);
  void* Read;
  void* Write;
  void* EraseBlocks;
  EFI_HANDLE ParentHandle;
};
