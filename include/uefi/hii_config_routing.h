#pragma once

#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

// Carries configuration strings to the drivers that own the storage they name. Results are pool
// memory that the caller frees; `progress` points into the request, at its end on success.
struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr Guid kGuid{"587E72D7-CC50-4F79-8209-CA291FC1A10F"};
  using Self = EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractConfig)
  (const Self* self, const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS(EFIAPI* ExportConfig)(const Self* self, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)
  (const Self* self, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS(EFIAPI* BlockToConfig)
  (const Self* self, const char16_t* request, const uint8_t* block, size_t block_size,
   char16_t** configuration, const char16_t** progress);
  // On success `*block_size` is the index of the last byte changed, not a size.
  EFI_STATUS(EFIAPI* ConfigToBlock)
  (const Self* self, const char16_t* configuration, uint8_t* block, size_t* block_size,
   const char16_t** progress);
  EFI_STATUS(EFIAPI* GetAltConfig)
  (const Self* self, const char16_t* configuration, const Guid* guid, const char16_t* name,
   const EFI_DEVICE_PATH_PROTOCOL* path, const uint16_t* default_id, char16_t** result);
};
