/*
 * Keeps the date as the last one set plus the virtual time at which it was set, and adds the
 * seconds since then whenever it is asked. Normalized does the calendar arithmetic with timegm,
 * and IsValid uses it again to spot dates that do not exist. The alarm is only stored and read
 * back.
 */
#include "tests/host_firmware/real_time_clock.h"

#include <cstdlib>
#include <ctime>

#include "tests/host_firmware/scheduler.h"

namespace host {
namespace {

constexpr uint64_t kSecond = 1000 * Scheduler::kMillisecond;
constexpr int kTmBaseYear = 1900;
constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr int kMinutesPerDay = 1440;

// The time some seconds later, with any field that is out of range carried into the next.
EFI_TIME Normalized(EFI_TIME time, uint64_t seconds_later) {
  tm fields{};
  // A tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  fields.tm_year = time.Year - kTmBaseYear;
  fields.tm_mon = time.Month - 1;
  fields.tm_mday = time.Day;
  fields.tm_hour = time.Hour;
  fields.tm_min = time.Minute;
  fields.tm_sec = time.Second + static_cast<int>(seconds_later);
  // Carries the overflow in place: 12:00:00 with 90 seconds added becomes 12:01:30. It reckons in
  // UTC, so the host's own time zone has no effect.
  timegm(&fields);
  time.Year = static_cast<uint16_t>(fields.tm_year + kTmBaseYear);
  time.Month = static_cast<uint8_t>(fields.tm_mon + 1);
  time.Day = static_cast<uint8_t>(fields.tm_mday);
  time.Hour = static_cast<uint8_t>(fields.tm_hour);
  time.Minute = static_cast<uint8_t>(fields.tm_min);
  time.Second = static_cast<uint8_t>(fields.tm_sec);
  time.Nanosecond = 0;
  return time;
}

bool IsValid(const EFI_TIME* time) {
  if (time == nullptr || time->Year < kFirstYear || time->Year > kLastYear) return false;
  if (time->TimeZone != EFI_UNSPECIFIED_TIMEZONE && std::abs(time->TimeZone) > kMinutesPerDay)
    return false;
  // A date that does not exist comes back changed: 30 February 2024 turns into 1 March, and the
  // month no longer matches.
  const EFI_TIME same = Normalized(*time, 0);
  return same.Month == time->Month && same.Day == time->Day && same.Hour == time->Hour &&
         same.Minute == time->Minute && same.Second == time->Second;
}

}  // namespace

// Part of a second is dropped: set at 2,000,000 microseconds and read at 5,900,000, the clock has
// moved 3 seconds.
EFI_STATUS RealTimeClock::GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) const {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  *time = Normalized(last_set_, (scheduler_.now() - last_set_at_) / kSecond);
  if (capabilities != nullptr) *capabilities = {1, 0, false};
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetTime(const EFI_TIME* time) {
  if (!IsValid(time)) return EFI_INVALID_PARAMETER;
  last_set_ = *time;
  // Belongs with last_set_; changing one without the other would make the date jump.
  last_set_at_ = scheduler_.now();
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time) const {
  if (enabled == nullptr || pending == nullptr || time == nullptr) return EFI_INVALID_PARAMETER;
  *enabled = alarm_enabled_;
  *pending = false;
  *time = alarm_;
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetWakeupTime(bool enable, const EFI_TIME* time) {
  // Switching the alarm off needs no time and keeps the one stored.
  if (enable && !IsValid(time)) return EFI_INVALID_PARAMETER;
  if (enable) alarm_ = *time;
  alarm_enabled_ = enable;
  return EFI_SUCCESS;
}

}  // namespace host
