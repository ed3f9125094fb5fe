#pragma once

#include <optional>
#include <span>
#include <string>

#include "uefi/types.h"

namespace boot {

struct BootNowEntry {
  std::optional<std::u16string> name;  // Nothing for a hidden option.
  uint32_t entry_index;
};

// Lists every boot entry for the boot menu and the boot pages. This counts as entering setup, so
// it may ask for the password, and it reloads the working cache.
EFI_STATUS BuildBootNowList();

std::span<const BootNowEntry> BootNowList();

}  // namespace boot
