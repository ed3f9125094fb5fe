#pragma once

#include "uefi/types.h"

// Readable names of a driver and of its controllers. The texts stay the driver's.
struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr Guid kGuid{"6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"};
  using Self = EFI_COMPONENT_NAME2_PROTOCOL;

  EFI_STATUS(EFIAPI* GetDriverName)(Self* self, const char* language, const char16_t** name);
  EFI_STATUS(EFIAPI* GetControllerName)
  (Self* self, EFI_HANDLE controller, EFI_HANDLE child, const char* language,
   const char16_t** name);
  const char* SupportedLanguages;
};
