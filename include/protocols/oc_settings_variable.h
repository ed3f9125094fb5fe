#pragma once

#include <cstdint>

#include "base/guid.h"

// The two overclocking switches that the dashboard's tuning choice sets.
struct OcSettingsVariable {
  static constexpr Guid kGuid{"C05FBA7D-7A92-49E0-BCEE-233B14DCA803"};
  static constexpr char16_t kName[] = u"OcSettings";

  uint8_t reserved0[8];
  uint8_t performance_boost;
  uint8_t reserved9[4];
  uint8_t power_saving;
  uint8_t reserved14[2];
};
static_assert(sizeof(OcSettingsVariable) == 16);
