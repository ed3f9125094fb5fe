#pragma once

#include "uefi/types.h"

// A block device, addressed by the byte.
struct EFI_DISK_IO_PROTOCOL {
  static constexpr Guid kGuid{"CE345171-BA0B-11D2-8E4F-00A0C969723B"};
  using Self = EFI_DISK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* ReadDisk)
  (Self* self, uint32_t media_id, uint64_t offset, size_t size, void* buffer);
  EFI_STATUS(EFIAPI* WriteDisk)
  (Self* self, uint32_t media_id, uint64_t offset, size_t size, const void* buffer);
};
