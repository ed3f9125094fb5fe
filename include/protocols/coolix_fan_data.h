#pragma once

// The fan curves that setup publishes to the board's fan firmware.

#include "protocols/fan_table.h"

struct COOLIX_FAN_DATA_PROTOCOL {
  static constexpr Guid kGuid{"668A01C6-3A88-4C0A-9152-A1B83FB84196"};
  // Installed without an interface to have the fan firmware calibrate every fan.
  static constexpr Guid kOptimizeSignal{"11E1E16E-6536-45B2-B4BD-1BD92C0516DC"};

  // By fan id, from FanId::Processor on. That of a header which the board lacks is all zero.
  FanTable slots[7];
};
static_assert(sizeof(COOLIX_FAN_DATA_PROTOCOL) == 1568);

// The variables that the fan firmware leaves behind.

struct FanFeaturesVariable {
  static constexpr Guid kGuid = SetupVariable::kGuid;
  static constexpr char16_t kName[] = u"SetupHWMFeatures";

  // 1 at a header's index: its fan was found to need voltage control.
  uint8_t needs_dc[7];
};

// For which variant a fan's minimum duty was measured.
enum class FanCalibration : uint32_t { None = 0, Dc = 1, Pwm = 2 };

struct FanCalibrateFlagVariable {
  static constexpr Guid kGuid = SetupVariable::kGuid;
  static constexpr char16_t kName[] = u"FanCalibrateFlag";

  FanCalibration fans[2];
};

struct FanCalibrateDataVariable {
  static constexpr Guid kGuid{"948343AC-A700-4FAB-91C1-AC27C16A0CC3"};
  static constexpr char16_t kName[] = u"FanCalibrateData";

  uint8_t minimum_percent[2];
};
