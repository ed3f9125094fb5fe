#pragma once

#include "uefi/types.h"

inline constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
inline constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
inline constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
inline constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
inline constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

// The vendor GUID of the variables that UEFI itself defines: BootOrder, PlatformLang and so on.
inline constexpr Guid kGlobalVariableGuid{"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"};

enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown };

struct EFI_TIME_CAPABILITIES {
  uint32_t Resolution;
  uint32_t Accuracy;
  bool SetsToZero;
};

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_STATUS(EFIAPI* GetTime)(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS(EFIAPI* SetTime)(const EFI_TIME* time);
  EFI_STATUS(EFIAPI* GetWakeupTime)(bool* enabled, bool* pending, EFI_TIME* time);
  EFI_STATUS(EFIAPI* SetWakeupTime)(bool enable, const EFI_TIME* time);

  void* SetVirtualAddressMap;
  void* ConvertPointer;

  EFI_STATUS(EFIAPI* GetVariable)
  (const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size, void* data);
  EFI_STATUS(EFIAPI* GetNextVariableName)(size_t* name_size, char16_t* name, Guid* vendor);
  EFI_STATUS(EFIAPI* SetVariable)
  (const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size, const void* data);

  EFI_STATUS(EFIAPI* GetNextHighMonotonicCount)(uint32_t* count);
  void(EFIAPI* ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, size_t data_size,
                            const void* data);

  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  EFI_STATUS(EFIAPI* QueryVariableInfo)
  (uint32_t attributes, uint64_t* storage_size, uint64_t* remaining_size,
   uint64_t* max_variable_size);
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);
