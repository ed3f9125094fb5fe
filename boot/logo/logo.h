#pragma once

#include "boot/logo/blit.h"

namespace boot {

enum class ModeChange : bool { Forbidden, Allowed };

// Draws a BMP or JPEG file, and returns its size. One that is larger than the screen, even after a
// change of mode, is left out.
Result<ScreenResolution> DisplayLogoImage(ByteSpan file, const Position& position,
                                          ModeChange mode_change);

// The quiet-boot screen: the logo, other drivers' badges and the hint at the setup key.
void DrawPostScreen();

// That hint as a picture, on screens so large that the firmware's font would be unreadable.
void DrawLargeScreenHint();

}  // namespace boot
