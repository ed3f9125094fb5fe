#pragma once

#include "uefi/hii_config_access.h"
#include "uefi/types.h"

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

// Shows forms, and lets a driver's callback read and change the values not yet saved.
struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr Guid kGuid{"B9D4C360-BCFB-4F9B-9298-53C136982258"};
  using Self = EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS(EFIAPI* SendForm)
  (const Self* self, const EFI_HII_HANDLE* handles, size_t handle_count, const Guid* form_set,
   uint16_t form_id, const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS(EFIAPI* BrowserCallback)
  (const Self* self, size_t* data_size, char16_t* data, bool retrieve, const Guid* variable_guid,
   const char16_t* variable_name);
};
