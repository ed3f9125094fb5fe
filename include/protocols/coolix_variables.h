#pragma once

// The fan settings, shared by the board's forms and the fan control page. Arrays of two are
// indexed by a fan's variant: 0 drives it by PWM, 1 by voltage (DC).

#include <cstdint>

#include "protocols/setup_variable.h"

enum class FanControlMode : uint8_t { Disabled = 0, Auto = 1, Dc = 2, Pwm = 3 };

enum class FanProfile : uint8_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

// Temperatures are in degrees Celsius and duties in percent.
struct FanSettings {
  FanControlMode mode;
  FanProfile profile;
  uint8_t step_up_time;
  uint8_t step_down_time;
  uint8_t temperature_source;
  uint8_t reserved5[3];
  uint8_t low_limit;  // Warn at or below (low_limit + 1) * 100 RPM; 0: never.
  uint8_t upper_temperature;
  uint8_t upper_duty;
  uint8_t middle_temperature[2];
  uint8_t middle_duty[2];
  uint8_t lower_temperature[2];
  uint8_t lower_duty[2];
  uint8_t allow_stop;
  uint8_t reserved20[2];
};
static_assert(sizeof(FanSettings) == 22);

struct CoolixVariable {
  static constexpr Guid kGuid = SetupVariable::kGuid;
  static constexpr char16_t kName[] = u"Coolix";

  FanSettings cpu;
  FanSettings chassis;
  FanSettings pump;
};
static_assert(sizeof(CoolixVariable) == 66);

// A standard curve. Duties run from 0 to 255; that of the last point is always 255.
struct FanCurvePreset {
  uint8_t temperatures[5];
  uint8_t duties[4];
};

struct FanCurvePresets {
  FanCurvePreset pwm;
  FanCurvePreset dc;
};

// How far each point of a standard curve moves, in degrees.
struct FanCurveOffsets {
  uint8_t pwm[5];
  uint8_t dc[5];
};

struct CoolixConfigVariable {
  static constexpr Guid kGuid = SetupVariable::kGuid;
  static constexpr char16_t kName[] = u"CoolixConfig";

  FanCurvePresets cpu;
  FanCurvePresets chassis;
  FanCurvePresets pump;
  FanCurveOffsets turbo;   // Subtracted.
  FanCurveOffsets silent;  // Added.
};
static_assert(sizeof(CoolixConfigVariable) == 74);
