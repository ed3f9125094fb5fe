#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// Boots the platform's own way, in place of a launch, when the boot flow is handed back.
struct BOOT_HAND_BACK_PROTOCOL {
  static constexpr Guid kGuid{"30CB7768-ECDE-445A-BAAC-665445095522"};

  EFI_STATUS(EFIAPI* Boot)();
};
