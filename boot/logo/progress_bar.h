#pragma once

// The one progress bar of the quiet-boot screen. Sizes are in pixels.

#include "boot/flow/boot_flow_state.h"
#include "uefi/types.h"

namespace boot {

// Starts an empty bar; without steps there is none. It shows from the next drawing of the logo on.
void InitProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);

// Fills one more step. EFI_UNSUPPORTED without a bar.
EFI_STATUS DrawProgressBar();

// A picture changed the mode to fit itself, after the bar was placed for the screen before: the bar
// keeps its place relative to the screen's centre, as the picture does.
void MoveProgressBarToMode(ScreenResolution before, ScreenResolution after);

// The logo is on the screen, so the bar may be drawn.
void ShowProgressBarOnLogo();

}  // namespace boot
