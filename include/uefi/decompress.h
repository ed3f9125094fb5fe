#pragma once

#include "uefi/types.h"

// The standard compression of firmware sections.
struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr Guid kGuid{"D8117CFE-94A6-11D4-9A3A-0090273FC14D"};
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS(EFIAPI* GetInfo)
  (Self* self, const void* source, uint32_t source_size, uint32_t* destination_size,
   uint32_t* scratch_size);
  EFI_STATUS(EFIAPI* Decompress)
  (Self* self, const void* source, uint32_t source_size, void* destination,
   uint32_t destination_size, void* scratch, uint32_t scratch_size);
};
