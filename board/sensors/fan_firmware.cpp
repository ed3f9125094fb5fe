/*
 * Turns the stored fan settings into register values at start, and on request measures how far
 * each fan can be turned down. For each fan, StartFan settles on voltage or PWM control, picks a
 * curve and has Program write it. Calibrate comes later and reads the control kind back from the
 * controller, so it measures each fan the way start left it. Both settings records must be
 * readable, or start ends before a register is touched.
 */
#include "board/sensors/fan_firmware.h"

#include <algorithm>

#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "board/sensors/fan_controller.h"
#include "board/sensors/fans.h"
#include "platform/firmware/variables.h"

namespace board {
namespace {

using platform::kVariableOf;

constexpr int kFull = kFullDuty;

struct Point {
  int temperature;
  int duty;
};

// Two segments, as the chip has them.
struct Curve {
  Point start, bend, end;
};

struct FanFirmware {
  Event calibration_request;
};

Curve PresetCurve(FanProfile profile, FanVariant variant, const FanCurvePresets& presets,
                  const CoolixConfigVariable& config) {
  const auto of_variant = [variant](const auto& both) -> const auto& {
    return variant == FanVariant::Dc ? both.dc : both.pwm;
  };
  // Silent moves the points up in temperature, so the fan speeds up later, and Turbo moves them
  // down: a preset of 50 with an offset of 5 becomes 55 or 45.
  const auto temperature = [&](size_t i) {
    return of_variant(presets).temperatures[i] +
           (profile == FanProfile::Silent ? of_variant(config.silent)[i] : 0) -
           (profile == FanProfile::Turbo ? of_variant(config.turbo)[i] : 0);
  };
  const Point start{temperature(0), of_variant(presets).duties[0]};
  // Voltage control has a single rising segment. Bend and end are the same point, which makes the
  // second slope 0.
  if (variant == FanVariant::Dc) return {start, {temperature(1), kFull}, {temperature(1), kFull}};
  return {start, {temperature(1), presets.pwm.duties[1]}, {temperature(2), kFull}};
}

Curve ManualCurve(const FanSettings& settings, FanVariant variant) {
  // The lower and middle points are stored once per variant; the upper point is shared by both.
  const size_t i = Raw(variant);
  return {{settings.lower_temperature[i], settings.lower_duty[i] * kFull / 100},
          {settings.middle_temperature[i], settings.middle_duty[i] * kFull / 100},
          {settings.upper_temperature, settings.upper_duty * kFull / 100}};
}

// Gives eighths of a duty step per degree, the unit ProgrammedDuty divides by: from duty 60 at 40
// degrees to 120 at 60 it is 8 * 60 / 20 = 24. Points at the same temperature count as one degree
// apart, which avoids a division by zero, and a falling segment becomes flat.
int Slope(Point from, Point to) {
  return std::clamp<int>(8 * (to.duty - from.duty) / std::max(to.temperature - from.temperature, 1),
                         0, FanRegisters::kSlopeMask);
}

void Program(const FanRegisters& fan, const Curve& curve, bool stop) {
  const int first_slope = Slope(curve.start, curve.bend);
  // With stop set, the fan stands still below the start of its curve instead of holding the start
  // duty.
  MonitorRegisterAt(fan.control()) = stop ? curve.start.temperature : FanRegisters::kAutomatic;
  MonitorRegisterAt(fan.start_temperature()) = curve.start.temperature;
  MonitorRegisterAt(fan.start_duty()) = curve.start.duty;
  MonitorRegisterAt(fan.slope()) = first_slope;
  MonitorRegisterAt(fan.bend_temperature()) = curve.bend.temperature;
  // The difference can be negative. The register keeps its low byte, and the masked sum in
  // ProgrammedDuty turns that back into the second slope. Without the enable bit the first slope
  // would go on past the bend.
  MonitorRegisterAt(fan.slope_change()) =
      (Slope(curve.bend, curve.end) - first_slope) | FanRegisters::kEnableBit;
  MonitorRegisterAt(fan.full_temperature()) = curve.end.temperature;
}

void StartFan(const Fan& fan, const FanSettings& settings, const FanCurvePresets& presets,
              const CoolixConfigVariable& config) {
  // Modes above Auto decide by themselves: Dc means voltage and the others PWM. Auto and lower
  // values go by the pins, so the chassis fan gets voltage control.
  const bool use_dc =
      settings.mode > FanControlMode::Auto ? settings.mode == FanControlMode::Dc : !fan.has_pwm_pin;
  const FanVariant variant = use_dc ? FanVariant::Dc : FanVariant::Pwm;
  SetOutputVariant(fan.header, variant);
  const FanRegisters registers(fan.number);
  if (settings.mode == FanControlMode::Disabled || settings.profile == FanProfile::FullSpeed) {
    // With the full temperature at 0 degrees, ProgrammedDuty returns kFullDuty from there up,
    // whatever the slopes. Disabled thus means full speed, not a fan at rest.
    Program(registers, {{0, kFull}, {0, kFull}, {0, kFull}}, false);
  } else if (settings.profile == FanProfile::Manual) {
    Program(registers, ManualCurve(settings, variant), use_dc && settings.allow_stop != 0);
  } else {
    Program(registers, PresetCurve(settings.profile, variant, presets, config), false);
  }
}

// Slows the fan step by step until one more step would stall it.
uint8_t LowestPercent(const Fan& fan, FanVariant variant) {
  // Asks the fan model and leaves the registers alone. If kFull is 255, a voltage-controlled fan
  // still turns at 45% (duty 114) but stalls at 40% (duty 102), so the answer is 45. The search
  // ends at 5% at the latest.
  constexpr int kStep = 5;
  int percent = 100;
  while (percent > kStep && fan.SpeedAt((percent - kStep) * kFull / 100, variant) != 0) {
    percent -= kStep;
  }
  return percent;
}

void EFIAPI Calibrate(EFI_EVENT /*event*/, void* /*context*/) {
  FanCalibrateFlagVariable flags{};
  FanCalibrateDataVariable data{};
  for (const Fan& fan : {kProcessorFan, kChassisFan}) {
    const FanVariant variant = OutputVariant(fan.header);
    const size_t i = fan.number - 1;
    flags.fans[i] = variant == FanVariant::Dc ? FanCalibration::Dc : FanCalibration::Pwm;
    data.minimum_percent[i] = LowestPercent(fan, variant);
    Log(u"fans: fan %d turns down to %d%%", fan.number, data.minimum_percent[i]);
  }
  WriteVariableAs(kVariableOf<FanCalibrateDataVariable>, platform::kStoredVariable, data);
  WriteVariableAs(kVariableOf<FanCalibrateFlagVariable>, platform::kStoredVariable, flags);
}

}  // namespace

EFI_STATUS StartFanFirmware() {
  const auto settings = TRY(platform::ReadRecordVariable<CoolixVariable>());
  const auto config = TRY(platform::ReadRecordVariable<CoolixConfigVariable>());
  StartFan(kProcessorFan, settings.cpu, config.cpu, config);
  StartFan(kChassisFan, settings.chassis, config.chassis, config);

  // The event is kept in resident storage because requests arrive long after this function has
  // returned.
  Resident<FanFirmware>().calibration_request =
      TRY(Event::OnProtocol(COOLIX_FAN_DATA_PROTOCOL::kOptimizeSignal, Calibrate));
  const FanFeaturesVariable features{{!kProcessorFan.has_pwm_pin, 0, !kChassisFan.has_pwm_pin}};
  return WriteVariableAs(kVariableOf<FanFeaturesVariable>, platform::kVolatileVariable, features);
}

}  // namespace board
