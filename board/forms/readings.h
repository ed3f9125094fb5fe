#pragma once

// The texts of mainboard.form that show what the board measures. One whose source is absent stays
// "N/A".

#include <cstdint>

namespace board {

class FormDriver;

// Firmware, processor and memory.
void ShowSystemInformation(FormDriver& driver);

// Sensors change often, so their texts are renewed in the current language only.
void ShowAllSensors(FormDriver& driver);
// Does nothing for a question that shows no sensor.
void ShowSensor(FormDriver& driver, uint16_t question);

}  // namespace board
