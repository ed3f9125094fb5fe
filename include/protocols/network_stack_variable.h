#pragma once

#include <cstdint>

#include "base/guid.h"

// Whether, and how, the firmware brings up its network drivers.
struct NetworkStackVariable {
  static constexpr Guid kGuid{"D1405D16-7AFC-4695-BB12-41459D3695A2"};
  static constexpr char16_t kName[] = u"NetworkStackVar";

  uint8_t enabled;
  uint8_t ipv4_pxe;
  uint8_t ipv6_pxe;
  uint8_t pxe_wait_seconds;
  uint8_t media_detect_count;
  uint8_t ipv4_http;
  uint8_t ipv6_http;
  uint8_t reserved7;
};
static_assert(sizeof(NetworkStackVariable) == 8);
