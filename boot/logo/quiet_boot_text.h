#pragma once

#include <string>

#include "boot/logo/blit.h"

namespace boot {

// Draws one line in the firmware's font. EFI_UNSUPPORTED unless the logo has the screen.
EFI_STATUS ShowQuietBootText(const std::u16string& text, const Position& position,
                             BltPicture::Pixel foreground, BltPicture::Pixel background);

}  // namespace boot
