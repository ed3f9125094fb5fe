#pragma once

// The fan curves that setup publishes to the board's fan firmware.

#include <array>
#include <cstddef>
#include <cstdint>

#include "protocols/coolix_variables.h"

enum class FanId : uint32_t { None = 0, Processor = 14, Chassis = 15, Pump = 20 };

// How a header drives its fan.
enum class FanVariant : uint32_t { Pwm = 0, Dc = 1 };

inline constexpr size_t kFanCurvePoints = 5;
inline constexpr uint32_t kFullDuty = 255;

struct FanCurve {
  std::array<uint32_t, kFanCurvePoints> temperatures;  // In degrees Celsius, ascending.
  std::array<uint32_t, kFanCurvePoints> duties;        // Up to kFullDuty.

  friend bool operator==(const FanCurve&, const FanCurve&) = default;
};

struct FanTable {
  // Null for a number that is no profile. The curves are not stored in the order of the profiles.
  constexpr const FanCurve* CurveOf(FanProfile wanted) const {
    switch (wanted) {
      case FanProfile::Standard:
        return &standard;
      case FanProfile::Silent:
        return &silent;
      case FanProfile::Turbo:
        return &turbo;
      case FanProfile::Manual:
        return &manual;
      case FanProfile::FullSpeed:
        return &full_speed;
    }
    return nullptr;
  }

  FanId fan;
  FanProfile profile;
  uint8_t profile_high_bytes[3];
  FanVariant variant;
  // The fan may stand still below the manual curve's lowest point.
  uint8_t stop_capable;
  uint8_t stop_enabled;
  uint8_t reserved[2];
  FanCurve standard;
  FanCurve turbo;
  FanCurve silent;
  FanCurve full_speed;
  FanCurve manual;
  // The manual curve's first point.
  uint32_t base_temperature;
  uint32_t minimum_duty;
};
static_assert(sizeof(FanTable) == 224 && offsetof(FanTable, manual) == 176);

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
