#pragma once

#include "uefi/types.h"

// The EDID of the display in use, on the handle of its graphics output. It may be empty.
struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr Guid kGuid{"BD8C1056-9F36-44EC-92A8-A6337F817986"};

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};

// The first block of an EDID, as far as it tells the preferred size.
struct Edid {
  static constexpr uint8_t kPreferredIsNative = 0x02;

  uint8_t header[8];
  uint8_t identification[16];
  uint8_t features;
  uint8_t colours_and_timings[31];
  uint8_t width_low;
  uint8_t horizontal_blanking;
  uint8_t width_high;  // In the upper nibble.
  uint8_t height_low;
  uint8_t vertical_blanking;
  uint8_t height_high;
  uint8_t rest[65];
  uint8_t checksum;
};
static_assert(sizeof(Edid) == 128 && offsetof(Edid, width_low) == 56);
