#pragma once

#include "boot/flow/boot_flow_state.h"
#include "protocols/console_control.h"

namespace boot {

// The first graphics output that is a real device, not a console's stand-in; null without one.
EFI_HANDLE FindDisplayHandle();

// Whether the user wants the logo in the monitor's own resolution.
bool LogoFollowsEdid();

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
