#pragma once

#include "uefi/types.h"

// The EDID of the display in use, on the handle of its graphics output. It may be empty.
struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr Guid kGuid{"BD8C1056-9F36-44EC-92A8-A6337F817986"};

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};
