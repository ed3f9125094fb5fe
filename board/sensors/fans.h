#pragma once

#include "protocols/coolix_fan_data.h"
#include "protocols/hardware_monitor.h"

namespace board {

// A fan that is plugged into one of the controller's two headers.
struct Fan {
  // One with three pins ignores PWM, and so runs at its top speed.
  constexpr int SpeedAt(int duty, FanVariant variant) const {
    if (variant == FanVariant::Pwm && !has_pwm_pin) return top_speed;
    const int stall_duty = variant == FanVariant::Dc ? 112 : 33;
    return duty < stall_duty ? 0 : top_speed * (duty + 45) / static_cast<int>(kFullDuty + 45);
  }

  uint8_t number;
  uint32_t header;
  bool has_pwm_pin;
  int top_speed;
};

inline constexpr Fan kProcessorFan{1, FanOutputRegisters::kProcessorFan, true, 2100};
inline constexpr Fan kChassisFan{2, FanOutputRegisters::kChassisFan, false, 1000};

}  // namespace board
