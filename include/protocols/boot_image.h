#pragma once

#include "uefi/types.h"

// A picture that the platform wants on the screen while it boots.
struct BOOT_IMAGE_PROTOCOL {
  static constexpr Guid kGuid{"8FE545E5-DCA9-4D52-BFCD-8F13E717015F"};

  EFI_STATUS(EFIAPI* Release)();
  // `*file` is a BMP file, as long as its header says, and is valid until Release.
  EFI_STATUS(EFIAPI* GetImage)(size_t* x, size_t* y, const uint8_t** file);
};
