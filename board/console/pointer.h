#pragma once

#include <cstdint>

#include "uefi/status.h"

namespace board {

// The state of an absolute pointing device.
struct PointerReport {
  // The position on each axis runs from 0 to kRange - 1, whatever the screen's size.
  static constexpr int32_t kRange = 0x8000;
  static constexpr uint8_t kLeft = 1;
  static constexpr uint8_t kRight = 2;
  static constexpr uint8_t kThird = 4;

  uint8_t buttons = 0;
  uint16_t x = kRange / 2;
  uint16_t y = kRange / 2;
  int8_t wheel = 0;  // Notches turned up; negative for down.
};

// Publishes the pointer driver.
EFI_STATUS StartPointer();

// Hands a device's report to the pointer driver. May be called up to TPL_NOTIFY.
void ReportPointer(const PointerReport& report);

}  // namespace board
