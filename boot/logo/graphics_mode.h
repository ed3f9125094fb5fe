#pragma once

#include "boot/flow/boot_flow_state.h"
#include "protocols/console_control.h"

namespace boot {

// Of the current mode; zero by zero without a display.
ScreenResolution GetScreenResolution();

// Of two modes that are equally close, the later one is set.
void SetClosestGraphicsMode(ScreenResolution wanted);

// Sets the monitor's native mode, else one of its shape, else 1024 x 768, and clears the screen.
// With a monitor that has an EDID it only clears, unless the logo is to follow the EDID.
void SelectModeFromEdid();

// Does nothing on a platform without console control.
void SetConsoleMode(ConsoleMode mode);

}  // namespace boot
