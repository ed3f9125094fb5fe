#pragma once

#include <cstdint>

#include "uefi/types.h"

// The clock-based number of DNS transaction ids and of PPP's magic numbers: the hour inverted,
// the day, minute and second from high byte to low, mixed with the year and the nanoseconds.
namespace utilities::net {

uint32_t ClockRandom32(const EFI_TIME& time);
// The same from the real-time clock.
uint32_t ClockRandom32();

}  // namespace utilities::net
