#pragma once

#include <span>

#include "base/result.h"
#include "uefi/legacy_bios.h"

namespace boot {

Result<EFI_LEGACY_BIOS_PROTOCOL*> LocateLegacyBios();

// The legacy BIOS's own tables.
struct BbsInfo {
  std::span<const HDD_INFO> channels;
  std::span<BBS_TABLE> entries;

  // Null for an index outside the table, as a stored one may be.
  BBS_TABLE* Entry(size_t index) const {
    return index < entries.size() ? &entries[index] : nullptr;
  }
  EFI_HANDLE HandleOf(size_t index) const {
    return index < entries.size() ? entries[index].Handle : nullptr;
  }
};

Result<BbsInfo> GetBbsInfo();

}  // namespace boot
