#pragma once

// The tuning choice in Setup, and the two switches of OcSettings that it stands for. All of it
// acts on the working copies, and does nothing without them.

#include "base/result.h"
#include "protocols/setup_variable.h"

namespace frontend {

// A stored number that is no choice reads as Customized.
Result<TuningChoice> ReadTuningChoice();

// Stores a choice that differs from the present one, and sets the switches for it.
EFI_STATUS ApplyTuningChoice(TuningChoice choice);
void ApplyTuningToOcSettings();

// Makes the choice Customized when the switches were changed elsewhere since they were last seen.
void SyncTuningWithOcSettings();

// Takes the switches as they are now for those of the present choice, as after loading defaults.
void RememberOcSettings();

}  // namespace frontend
