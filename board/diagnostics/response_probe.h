#pragma once

#include <cstdint>

#include "base/guid.h"
#include "uefi/status.h"

namespace board {

// Installed by the loader when QEMU was given the file opt/kesto/bench. Its interface is what the
// loader counts of the setup driver's pool, or null when it could not count it.
inline constexpr Guid kBenchRequest{"2B7E9C41-6D05-4F8A-9E13-5C0A7B3D8E62"};

// Installed by the loader when QEMU was given the file opt/kesto/pool-limit, which holds a number
// of bytes in hexadecimal (0 for no limit): once the POST wait has ended, the setup driver is given
// no more than that much pool beyond what it held then, as a machine with little memory gives it.
// Its interface is what the loader counts of the driver's pool. The progress log then follows each
// stage with
//   debug pool HELD held, ABOVE above the limit's start, PEAK at most, REFUSED refused
inline constexpr Guid kPoolLimitRequest{"8F3D6A27-41C9-4B5E-A0D2-7C19E54B3F08"};

struct DriverPoolUse {
  uint64_t bytes = 0;  // Held now.
  uint64_t peak = 0;   // The most held at once.
  uint64_t limit = 0;  // Beyond what was held when the limit began; 0 for none.
  uint64_t held_at_limit = 0;
  uint64_t refused = 0;  // Allocations refused for the limit.
};

// Times, for tools/bench, how the screen answers keys. It runs only when the loader has asked for
// it, and then logs
//   debug response probe ready, ticks a millisecond N
// once, and for each burst of Blts after a key (a burst ends when nothing has been drawn for a
// while)
//   debug burst SCAN CHAR from TICKS to TICKS blts N blt TICKS pool BYTES peak BYTES
//       area LEFT TOP RIGHT BOTTOM
// (on one line) where the times count from the reading of the key, "blt" is what one full-screen
// Blt took in the screen's mode, measured by the probe, "pool" and "peak" are the setup driver's
// pool as the burst ends (both 0 when the loader could not count it), and "area" holds every
// pixel that the burst drew. With the stage before a boot, and at each milestone, it logs the
// time-stamp counter, which starts at 0 at power-on:
//   debug milestone NAME at TICKS
EFI_STATUS StartResponseProbe();

// Logs the time-stamp counter with the name of a point that the boot has reached, when the probe
// runs.
void NoteMilestone(const char* name);

// Called by the key-code protocol for each key that it hands out.
void NoteKeyRead(uint16_t scan_code, char16_t character);

}  // namespace board
