/*
 * Answers sensor reads from one resident state that a timer moves on every second. Within a step
 * the fans react to the temperature of the step before, and the new temperature then follows from
 * the new fan speeds, so the order in Advance matters. The warm-up already uses the controller's
 * curves, which therefore have to be programmed before StartSensors if the first readings are to
 * reflect them.
 */
#include "board/sensors/sensors.h"

#include <algorithm>

#include "base/resident.h"
#include "board/board.h"
#include "board/processor/operating_point.h"
#include "board/sensors/fan_controller.h"
#include "board/sensors/fans.h"
#include "protocols/board_readings.h"

namespace board {
namespace {

// Temperatures are in thousandths of a degree.
constexpr int kRoomTemperature = 24'000;
constexpr int kPumpSpeed = 2750;
constexpr int kWarmUpSeconds = 60;

uint32_t EFIAPI ReadTemperature(SensorCode sensor);
uint32_t EFIAPI ReadVoltage(SensorCode sensor);
uint32_t EFIAPI ReadFanSpeed(SensorCode sensor);

struct Sensors {
  // From -spread to spread. The sequence is the same at every start.
  int Noise(int spread) {
    // The arithmetic wraps at 32 bits. The upper half is used because the low bits of such a
    // generator repeat after short periods.
    random = random * 1'664'525 + 1'013'904'223;
    return static_cast<int>((random >> 16) % (2 * spread + 1)) - spread;
  }

  void Spin(const Fan& fan, int& speed) {
    const int duty = ProgrammedDuty(fan.number, processor_temperature / 1000);
    const int target = fan.SpeedAt(duty, OutputVariant(fan.header));
    // A fan without drive loses a quarter of its top speed each second and stands still after four
    // at most. A driven one covers half the distance to its target, give or take 6: from 1000
    // towards 2000 it reaches about 1500.
    speed = target == 0 ? std::max(speed - fan.top_speed / 4, 0) : (speed + target) / 2 + Noise(6);
  }

  void Advance() {
    // One draw in nine is zero, so the load jumps to a new value from 0 to 100 about every nine
    // seconds.
    if (Noise(4) == 0) load_percent = 50 + Noise(50);
    Spin(kProcessorFan, processor_fan);
    Spin(kChassisFan, chassis_fan);
    const int heat = (100 + 2 * load_percent) * PowerDrawPercent();
    // The constant part stands for air that moves even with both fans at rest, and keeps the
    // divisor above zero.
    const int air = 900 + processor_fan / 2 + chassis_fan / 4;
    // At load 40, 100 percent power and fans at 1000 and 800, heat is 18'000 and air 1600, so the
    // processor heads for 24'000 + 21'375, an eighth of the way per second.
    processor_temperature += (kRoomTemperature + heat * 1900 / air - processor_temperature) / 8;
    const int board_rise = (processor_temperature - kRoomTemperature) * 900 / (1200 + chassis_fan);
    board_temperature += (kRoomTemperature + board_rise - board_temperature) / 20;
    // Drawn once per step, so all voltages read within the same second share it.
    ripple = Noise(2);
  }

  SENSOR_READING_PROTOCOL protocol{ReadTemperature, ReadVoltage, ReadFanSpeed};
  Event clock;
  uint32_t random = 1;
  int load_percent = 40;
  int processor_temperature = kRoomTemperature;
  int board_temperature = kRoomTemperature;
  int processor_fan = 0;
  int chassis_fan = 0;
  // In steps of the voltage converter.
  int ripple = 0;
};

uint32_t EFIAPI ReadTemperature(SensorCode sensor) {
  const Sensors& now = Resident<Sensors>();
  // Readings are in tenths of a degree: 45'375 becomes 453.
  if (sensor == SensorCode::ProcessorTemperature) return now.processor_temperature / 100;
  return sensor == SensorCode::BoardTemperature ? now.board_temperature / 100 : 0;
}

// Every rail sags a little under load.
uint32_t EFIAPI ReadVoltage(SensorCode sensor) {
  const Sensors& now = Resident<Sensors>();
  // Runs from 2 down to -6. At -6 the 12 V rail reads 12'096 - 96 = 12'000.
  const int steps = now.ripple - now.load_percent / 25;
  switch (sensor) {
    case SensorCode::CoreVoltage:
      return OperatingPoint().core_voltage + 4 * steps;
    case SensorCode::Rail3V3:
      return 3328 + 4 * steps;
    case SensorCode::Rail5V:
      return 5040 + 8 * steps;
    case SensorCode::Rail12V:
      return 12'096 + 16 * steps;
    default:
      return 0;
  }
}

uint32_t EFIAPI ReadFanSpeed(SensorCode sensor) {
  const Sensors& now = Resident<Sensors>();
  switch (sensor) {
    case SensorCode::ProcessorFan:
      return now.processor_fan;
    case SensorCode::ChassisFan:
      return now.chassis_fan;
    case SensorCode::Pump:
      return kPumpSpeed + 7 * now.ripple;
    default:
      return 0;
  }
}

void EFIAPI OnSecond(EFI_EVENT /*event*/, void* /*context*/) { Resident<Sensors>().Advance(); }

}  // namespace

EFI_STATUS StartSensors() {
  Sensors& sensors = Resident<Sensors>();
  // Lets temperatures and fans settle before anyone can read them; otherwise the first readings
  // would show a machine at room temperature with its fans at rest.
  for (int second = 0; second < kWarmUpSeconds; ++second) sensors.Advance();
  sensors.clock = TRY(Event::Timer(TimerPeriodic, Seconds(1), OnSecond));
  return Publish(&sensors.protocol).status();
}

}  // namespace board
