#pragma once

#include "base/services.h"
#include "uefi/simple_text_output.h"

namespace boot {

inline void HideCursor() {
  if (auto* console = System().ConOut) console->EnableCursor(console, false);
}

// White on black without a cursor, whatever a loader or setup left behind.
inline void BlankConsole() {
  HideCursor();
  if (auto* console = System().ConOut) {
    console->SetAttribute(console, EFI_WHITE | EFI_BACKGROUND_BLACK);
    console->ClearScreen(console);
  }
}

}  // namespace boot
