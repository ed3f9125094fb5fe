#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "protocols/coolix_variables.h"

enum class FanId : uint32_t { None = 0, Processor = 14, Chassis = 15, Pump = 20 };

// How a header drives its fan.
enum class FanVariant : uint32_t { Pwm = 0, Dc = 1 };

inline constexpr uint32_t kFullDuty = 255;

// Point i is (temperatures[i], duties[i]): ascending degrees Celsius, and 0 to 255. The tables that
// pages hand to graphs and charts hold the points' x and y in pixels instead.
struct FanCurve {
  static constexpr size_t kPoints = 5;

  std::array<uint32_t, kPoints> temperatures{};
  std::array<uint32_t, kPoints> duties{};

  friend constexpr bool operator==(const FanCurve&, const FanCurve&) = default;
};

// The curves of one fan header, as the board's fan firmware reads them.
struct FanTable {
  // Null for a number that is no profile.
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

  FanId fan_id = FanId::None;
  FanProfile profile = FanProfile::Standard;
  uint8_t profile_high_bytes[3] = {};
  FanVariant variant = FanVariant::Pwm;
  uint8_t stop_capable = 0;  // The fan may stop below the manual curve's lowest point.
  uint8_t stop_enabled = 0;
  uint16_t reserved = 0;
  FanCurve standard = {};
  FanCurve turbo = {};
  FanCurve silent = {};
  FanCurve full_speed = {};
  FanCurve manual = {};
  uint32_t base_temperature = 0;  // The manual curve's first temperature ...
  uint32_t minimum_duty = 0;      // ... and its first duty.
};
static_assert(sizeof(FanTable) == 224 && offsetof(FanTable, standard) == 16 &&
              offsetof(FanTable, silent) == 96 && offsetof(FanTable, manual) == 176);
