#pragma once

#include "uefi/types.h"

// For a driver that draws over the boot logo, so that the operating system does not rely on it.
struct LOGO_INVALIDATE_PROTOCOL {
  static constexpr Guid kGuid{"73905351-EB4D-4637-A83B-D1BF6C1C48EB"};

  EFI_STATUS(EFIAPI* InvalidateBgrtLogo)();
};
