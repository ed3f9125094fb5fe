#pragma once

// Two like memory modules, and the two faster profiles for which they are rated.

#include "uefi/status.h"

namespace board {

inline constexpr uint32_t kModuleCount = 2;
inline constexpr uint32_t kModuleMegabytes = 8192;
// Without a profile.
inline constexpr uint16_t kModuleMhz = 2133;

// The "Overclock Tuner" question.
enum class TunerMode : uint8_t { Auto, Manual, ModuleProfile };

EFI_STATUS StartMemoryModules();

// Puts the first profile, or "Auto", into the unsaved memory settings. Manual leaves them alone.
void ApplyTunerMode(TunerMode mode);

}  // namespace board
