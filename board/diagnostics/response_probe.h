#pragma once

#include <cstdint>

#include "base/guid.h"
#include "uefi/status.h"

namespace board {

// Installed by the loader when QEMU was given the file opt/kesto/bench. Its interface is what the
// loader counts of the setup driver's pool, or null when it could not count it.
inline constexpr Guid kBenchRequest{"2B7E9C41-6D05-4F8A-9E13-5C0A7B3D8E62"};

struct DriverPoolUse {
  uint64_t bytes = 0;  // Held now.
  uint64_t peak = 0;   // The most held at once.
};

// Times, for tools/bench, how the screen answers keys. It runs only when the loader has asked for
// it, and then logs
//   debug response probe ready, ticks a millisecond N
// once, and for each burst of Blts after a key (a burst ends when nothing has been drawn for a
// while)
//   debug burst SCAN CHAR from TICKS to TICKS blts N blt TICKS pool BYTES peak BYTES
// where the times count from the reading of the key, "blt" is what one full-screen Blt took in
// the screen's mode, measured by the probe, and "pool" and "peak" are the setup driver's pool as
// the burst ends (both 0 when the loader could not count it).
EFI_STATUS StartResponseProbe();

// Called by the key-code protocol for each key that it hands out.
void NoteKeyRead(uint16_t scan_code, char16_t character);

}  // namespace board
