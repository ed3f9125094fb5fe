#pragma once

#include "uefi/runtime_services.h"

namespace host {

class Scheduler;

// The date and the wake-up alarm. It starts at 2024-03-15 12:00:00 and follows virtual time.
class RealTimeClock {
 public:
  explicit RealTimeClock(const Scheduler& scheduler) : scheduler_(scheduler) {}

  EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) const;
  EFI_STATUS SetTime(const EFI_TIME* time);
  EFI_STATUS GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time) const;
  EFI_STATUS SetWakeupTime(bool enable, const EFI_TIME* time);

 private:
  const Scheduler& scheduler_;
  EFI_TIME last_set_{2024, 3, 15, 12, 0, 0, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
  uint64_t last_set_at_ = 0;
  EFI_TIME alarm_ = last_set_;
  bool alarm_enabled_ = false;
};

}  // namespace host
