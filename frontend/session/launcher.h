#pragma once

#include "uefi/types.h"

// Starting and ending the graphical setup.
namespace frontend {

// Shows setup until the user leaves it, and then resets the machine if engine::State() has
// `reset_required`. EFI_NOT_FOUND, with nothing shown, without a display or a pointer driver.
EFI_STATUS RunGraphicalSetup();

// Announces setup and asks for its password. Only the first call of a boot does anything.
void EnterSetupSession();

// Setup ends after the current pass of the main loop.
void QuitSetup();

// Brings the display up to date without reading any input, ahead of slow work.
void DrawNow();

}  // namespace frontend
