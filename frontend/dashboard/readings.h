#pragma once

// The dashboard's live values. Sensors are slow, so one is read each second, in turn.

#include <cstdint>
#include <string>

namespace frontend {

enum class DashboardReading : uint8_t {
  ProcessorFan,
  ChassisFan,
  Pump,
  CoreVoltage,
  BoardTemperature,
};

// The temperature graph spans 20 to 100 degrees, in tenths.
inline constexpr uint16_t kHistoryFullScale = 800;

// As last read.
std::u16string ReadingText(DashboardReading reading);
std::u16string ProcessorTemperatureText();

// So that the page does not come up with blanks.
void TakeAllReadings();

// Takes the next reading. After the last one it also adds to the temperature history.
void RefreshDashboardReading();

void ShowTemperatureHistory();

enum class FanMotion : bool { Stopped, Running };
void UpdateFanIcons(FanMotion motion);

}  // namespace frontend
