#pragma once

#include "uefi/types.h"

// How long POST waits for a key. Not UEFI's own Timeout variable, which a platform's boot manager
// may overwrite at every start.
struct PostTimeout {
  static constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
  static constexpr char16_t kName[] = u"Timeout";
  static constexpr uint16_t kForever = 0xFFFF;

  uint16_t seconds;
};
