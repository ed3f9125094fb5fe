#pragma once

// The one progress bar of the quiet-boot screen. Sizes are in pixels.

#include "boot/flow/boot_flow_state.h"
#include "uefi/types.h"

namespace boot {

// Starts an empty bar, placed for the screen in use; without steps there is none. It shows from the
// next drawing of the logo on, moved to the screen in use then.
void InitProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);

// Fills one more step. EFI_UNSUPPORTED without a bar.
EFI_STATUS DrawProgressBar();

// The logo is on the screen, so the bar may be drawn.
void ShowProgressBarOnLogo();

}  // namespace boot
