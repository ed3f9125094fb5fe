#pragma once

// The chipset's reset control register, I/O port 0xCF9. A board without it ignores both.

namespace platform {

// Whether a write of the full reset would reset the machine now: the register's full-reset bit is
// set already.
bool IsFullResetArmed();

// Writes the full reset. On a board that has the register this does not return.
void WriteFullReset();

}  // namespace platform
