#pragma once

#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

// Loads from a device that has no file system, such as a network card.
struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr Guid kGuid{"56EC3091-954C-11D2-8E3F-00A0C969723B"};

  EFI_STATUS(EFIAPI* LoadFile)
  (EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path, bool boot_policy,
   size_t* size, void* buffer);
};
