#pragma once

#include "uefi/types.h"

// The start of every ACPI table.
struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  uint32_t Signature;
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  uint8_t OemId[6];
  uint64_t OemTableId;
  uint32_t OemRevision;
  uint32_t CreatorId;
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr Guid kGuid{"FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"};
  using Self = EFI_ACPI_TABLE_PROTOCOL;

  // The firmware copies the table and sets the copy's checksum.
  EFI_STATUS(EFIAPI* InstallAcpiTable)(Self* self, const void* table, size_t size, size_t* key);
  EFI_STATUS(EFIAPI* UninstallAcpiTable)(Self* self, size_t key);
};
