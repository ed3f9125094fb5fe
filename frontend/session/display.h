#pragma once

#include "boot/flow/boot_flow_state.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

namespace frontend {

// Null without one.
EFI_GRAPHICS_OUTPUT_PROTOCOL* FindDisplay();

// Sets the first mode that is 1024 pixels wide. Without one the mode stays.
void SelectGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL& display);

// Hands the display and the pointer to a loader for as long as it lives. Afterwards the graphics
// mode and the picture are setup's again.
class ScopedLaunch {
 public:
  ScopedLaunch();
  ~ScopedLaunch();
  ScopedLaunch(const ScopedLaunch&) = delete;
  ScopedLaunch& operator=(const ScopedLaunch&) = delete;

 private:
  boot::ScreenResolution resolution_;
};

// While a driver's callback writes to the console, the console has the screen; afterwards the
// graphics mode and the picture are setup's again. Outside the graphical setup both do nothing.
void ShowDriverConsole();
void HideDriverConsole();

}  // namespace frontend
