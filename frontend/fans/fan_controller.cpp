/*
 * Turns a fan curve into register writes on the hardware monitor chip. ProgramFanFromTable picks
 * the sequence by profile and variant, and FanProgrammer carries it out for one fan. A curve is
 * written as a start point, a slope, the temperature of full speed and, where there is a second
 * segment, a bend with a change of slope; a latch and an update pulse then follow.
 * SetFanOutputMode is independent of this and switches a header's output through memory-mapped
 * registers.
 */
#include "frontend/fans/fan_controller.h"

#include <algorithm>

#include "base/services.h"
#include "platform/hardware/hardware.h"
#include "protocols/hardware_monitor.h"

namespace frontend {
namespace {

constexpr uint8_t kEnableBit = FanRegisters::kEnableBit;
constexpr uint8_t kSteepest = FanRegisters::kSlopeMask;

struct Point {
  uint8_t temperature;
  uint8_t duty;
};

Point PointOf(const FanCurve& curve, size_t index) {
  return {static_cast<uint8_t>(curve.temperatures[index]),
          static_cast<uint8_t>(curve.duties[index])};
}

// In eighths of a duty step for each degree; a segment without width is as steep as can be.
int Slope(Point from, Point to) {
  const int rise = to.duty - from.duty;
  const int run = to.temperature - from.temperature;
  if (run == 0) return kSteepest;
  // The left part holds whole steps times 8, the right part the fraction in eighths. A rise of 100
  // over 40 degrees gives 2 * 8 = 16, and 2500 % 1000 / 125 = 4, together 20, which is 2.5 in
  // eighths.
  return rise / run * 8 | rise * 1000 / run % 1000 / 125;
}

uint8_t LimitedSlope(Point from, Point to) {
  // Points of a manual curve may coincide or be out of order; the check keeps a zero or negative
  // width out of Slope.
  if (to.temperature <= from.temperature) return kSteepest;
  return std::min<unsigned>(Slope(from, to), kSteepest);
}

class FanProgrammer {
 public:
  FanProgrammer(const HARDWARE_MONITOR_PROTOCOL& chip, uint8_t number)
      : chip_(chip), fan_(number) {}

  void ProgramFullSpeed() const {
    Write(fan_.control(), FanRegisters::kAutomatic);
    Write(fan_.start_duty(), kFullDuty);
    WriteSlopeChange(0);
  }

  void ProgramOneSegmentCurve(Point start, uint8_t full_temperature) const {
    WriteFirstSegment(start, Slope(start, {full_temperature, kFullDuty}), full_temperature);
    // Clears the bends that an earlier curve may have left.
    WriteSlopeChange(0);
    LatchAndUpdate();
  }

  void ProgramTwoSegmentCurve(Point start, Point bend, uint8_t full_temperature) const {
    const int first = Slope(start, bend);
    // Takes out the old second segment while the first is rewritten; WriteSecondSegment enables
    // the new one once its bend is in place.
    Write(fan_.slope_change(), 0);
    WriteFirstSegment(start, first, full_temperature);
    // The register takes the difference between the slopes, not the second slope: 20 followed by
    // 28 is written as 8.
    WriteSecondSegment(bend, Slope(bend, {full_temperature, kFullDuty}) - first);
    LatchAndUpdate();
  }

  void ProgramManualCurve(Point lower, Point middle, Point upper, bool stop) const {
    uint8_t first = LimitedSlope(lower, middle);
    uint8_t second = LimitedSlope(middle, upper);
    // The chip cannot make the second segment flatter than the first.
    if (first > second && upper.temperature > lower.temperature) {
      // Both segments take the slope of the straight line between the ends, and the change becomes
      // 0. Duties 100, 150 and 170 at 40, 60 and 80 degrees have slopes 20 and 8, which both
      // become 14.
      first = second = LimitedSlope(lower, upper);
    }
    Write(fan_.slope_change(), 0);
    WriteEnds(lower, upper.temperature);
    // Keeps the register's bits outside the slope field, which WriteFirstSegment overwrites.
    Write(fan_.slope(), (Read(fan_.slope()) & ~FanRegisters::kSlopeMask) | first);
    WriteSecondSegment(middle, second - first);
    LatchAndUpdate();
    // Written after the update pulse. With `stop` the register gets the lowest temperature of the
    // curve in place of kAutomatic.
    Write(fan_.control(), stop ? lower.temperature : FanRegisters::kAutomatic);
  }

 private:
  uint8_t Read(MonitorRegister where) const {
    uint8_t value = 0;
    chip_.ReadRegister(where.bank, where.index, &value);
    return value;
  }

  void Write(MonitorRegister where, int value) const {
    // Keeps the low eight bits, so callers can pass the int that their bit operations yield.
    chip_.WriteRegister(where.bank, where.index, static_cast<uint8_t>(value));
  }

  void WriteEnds(Point start, uint8_t full_temperature) const {
    Write(fan_.start_temperature(), start.temperature);
    Write(fan_.full_temperature(), full_temperature);
    Write(fan_.start_duty(), start.duty);
  }

  void WriteFirstSegment(Point start, int slope, uint8_t full_temperature) const {
    Write(fan_.control(), FanRegisters::kAutomatic);
    WriteEnds(start, full_temperature);
    Write(fan_.slope(), slope & FanRegisters::kSlopeMask);
    Write(fan_.hysteresis(), 0);
  }

  void WriteSecondSegment(Point bend, int slope_change) const {
    Write(fan_.bend_temperature(), bend.temperature);
    Write(fan_.bend_hysteresis(), 0);
    // Comes last, as the enable bit puts the bend written above into use.
    WriteSlopeChange(slope_change | kEnableBit);
  }

  void WriteSlopeChange(int value) const {
    Write(fan_.slope_change(), value);
    // The curves here have two segments at most, so the later changes are cleared.
    Write(fan_.third_slope_change(), 0);
    Write(fan_.fourth_slope_change(), 0);
  }

  void LatchAndUpdate() const {
    Write(fan_.latch(), Read(fan_.latch()) | kEnableBit);
    // The update bit is set and then cleared again, as a pulse after the latch. Reading the
    // register each time preserves its other bits.
    Write(FanRegisters::kUpdate, Read(FanRegisters::kUpdate) | kEnableBit);
    Write(FanRegisters::kUpdate, Read(FanRegisters::kUpdate) & ~kEnableBit);
  }

  const HARDWARE_MONITOR_PROTOCOL& chip_;
  const FanRegisters fan_;
};

}  // namespace

void ProgramFanFromTable(uint8_t number, const FanTable& table, FanProfile profile, bool stop) {
  const auto* chip = Locate<HARDWARE_MONITOR_PROTOCOL>();
  const FanCurve* curve = table.CurveOf(profile);
  // Without the chip's protocol or a curve for the profile, the fan keeps its present settings.
  if (chip == nullptr || curve == nullptr) return;

  const FanProgrammer programmer(*chip, number);
  const auto point = [curve](size_t index) { return PointOf(*curve, index); };
  if (profile == FanProfile::FullSpeed) {
    programmer.ProgramFullSpeed();
  } else if (profile == FanProfile::Manual) {
    // A manual curve uses points 1 to 3, whereas the automatic ones start at point 0.
    programmer.ProgramManualCurve(point(1), point(2), point(3), stop);
  } else if (table.variant == FanVariant::Pwm) {
    // Of the last point just the temperature is used, as the curve ends at full duty there.
    programmer.ProgramTwoSegmentCurve(point(0), point(1), point(2).temperature);
  } else {
    programmer.ProgramOneSegmentCurve(point(0), point(1).temperature);
  }
}

void SetFanOutputMode(uint32_t header, FanVariant variant) {
  using Output = FanOutputRegisters;
  // `header` is a bit mask, and the bits of other headers are kept. With modes 0101 and header
  // 0010, Pwm gives 0111, and any other variant leaves 0101.
  platform::WriteMmio32(Output::kDriven, platform::ReadMmio32(Output::kDriven) | header);
  const uint32_t modes = platform::ReadMmio32(Output::kPwm);
  platform::WriteMmio32(Output::kPwm,
                        variant == FanVariant::Pwm ? modes | header : modes & ~header);
}

}  // namespace frontend
