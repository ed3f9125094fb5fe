#pragma once

#include "protocols/post_manager.h"

// Further pictures for the quiet-boot screen.
struct OEM_BADGING_PROTOCOL {
  static constexpr Guid kGuid{"170E13C0-BF1B-4218-871D-2ABDC6F887BC"};

  // Start with `*instance` 0; each call advances it, and fails after the last picture.
  EFI_STATUS(EFIAPI* GetImage)
  (OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint32_t* format, const uint8_t** file,
   size_t* size, Placement* placement, size_t* x, size_t* y);
};
