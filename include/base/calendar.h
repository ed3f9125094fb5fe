#pragma once

// The Gregorian calendar. Months count from 1.

#include <cstdint>

#include "uefi/types.h"

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// 31 for a month that does not exist.
constexpr int DaysInMonth(int month, int year) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// From 0 for Sunday to 6 for Saturday, even for a date that does not exist.
constexpr int DayOfWeek(const EFI_TIME& date) {
  // Zeller's congruence. January and February end the year before; 400 years are whole weeks.
  const bool early = date.Month < 3;
  const int month = date.Month + (early ? 12 : 0);
  const int year = date.Year + 400 - (early ? 1 : 0);
  return (date.Day + 13 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400 + 6) % 7;
}
