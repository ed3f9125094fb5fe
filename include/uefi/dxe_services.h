#pragma once

#include "uefi/types.h"

// The DXE services, found in the configuration table under kGuid.
struct EFI_DXE_SERVICES {
  static constexpr Guid kGuid{"05AD34BA-6F02-4214-952E-4DA0398E2BB9"};

  EFI_TABLE_HEADER Hdr;
  void* MemoryAndIoSpaceServices[13];
  EFI_STATUS(EFIAPI* Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};
