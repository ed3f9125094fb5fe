#pragma once

#include "uefi/acpi_table.h"

// Walks the ACPI tables that are installed. The key of each is the one that
// EFI_ACPI_TABLE_PROTOCOL's UninstallAcpiTable takes.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr Guid kGuid{"EB97088E-CFDF-49C6-BE4B-D906A5B20E86"};

  uint32_t AcpiVersion;
  // EFI_NOT_FOUND past the last table.
  EFI_STATUS(EFIAPI* GetAcpiTable)
  (size_t index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* version, size_t* key);
  // The operations on the AML namespace, which this driver does not use.
  void* RegisterNotify;
  void* Open;
  void* OpenSdt;
  void* Close;
  void* GetChild;
  void* GetOption;
  void* SetOption;
  void* FindPath;
};
