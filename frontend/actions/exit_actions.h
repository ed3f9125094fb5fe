#pragma once

// The ways of saving, discarding and leaving. Each ExitAction... asks first, and returns at once.

#include <cstdint>

#include "boot/save/save.h"

namespace frontend {

// What a control of the exit page stands for.
enum class ExitAction : uint8_t {
  SaveAndExit = 0x01,
  ExitWithoutSaving = 0x02,
  SaveValues = 0x03,
  LoadPreviousValues = 0x04,
  LoadOptimizedDefaults = 0x05,
  SaveUserDefaults = 0x06,
  RestoreUserDefaults = 0x07,
  ReviewAndReset = 0x09,
  ResetWithoutSaving = 0x0A,
  PexoFlash = 0x27,
  SecureErase = 0x28,
};

// Does nothing for a code that has no action.
void RunExitAction(ExitAction code);

void ExitActionSaveAndExit();
void ExitActionSaveAndReset();
void ExitActionExitWithoutSaving();
// Asks like the one before, but then stays in setup, on the front page.
void ExitActionDiscardToFrontPage();
void ExitActionResetWithoutSaving();
void ExitActionSaveValues();
void ExitActionLoadPreviousValues();
void ExitActionLoadOptimizedDefaults();
void ExitActionSaveUserDefaults();
void ExitActionRestoreUserDefaults();

// The save of every way out that keeps the changes. Short of a whole save it has said what was not
// stored, and setup has to stay.
boot::SaveOutcome SaveForExit();

// Resets the whole machine at once, without saving.
void ResetMachineNow();

}  // namespace frontend
