#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

struct LegacyRegionPlace {
  uint64_t address;
  uint64_t size;
};

// Puts tables into the 0xE0000 to 0xFFFFF region, where older operating systems search for them.
struct LEGACY_REGION_PROTOCOL {
  static constexpr Guid kGuid{"01FA319E-C36C-4F19-9D9D-D0290DBEE928"};

  void* reserved;
  // `place` may be null.
  EFI_STATUS(EFIAPI* CopyIn)
  (const void* source, size_t alignment, size_t size, LegacyRegionPlace* place);
};
