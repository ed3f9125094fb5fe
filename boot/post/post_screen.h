#pragma once

// The POST screen: the logo of a quiet boot, or text under a small logo.

#include <optional>

#include "boot/images/blt_picture.h"

namespace boot {

// Whether the logo, and not the POST text, has the screen. A presenter may change it.
bool& QuietBoot();

// Looks the display up again and records it as textui::GraphicsOutput(). Null when there is none.
EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput();

// Draws the logo or the text screen.
void InitPostScreen();

// Asks for the boot password, and starts polling the POST keys.
void StartPostScreen();

// Does both, on a machine whose consoles never brought the screen up.
void EnsurePostScreen();

void DrawTextPostScreen();

// Leaves the logo for the text screen. EFI_UNSUPPORTED when it is not shown, and during setup.
EFI_STATUS SwitchToPostScreen();

// Makes the text screen as large as the console, or the console as large as the text screen.
void MatchConsoleGeometry();

// Clears the display, and tells the operating system that the logo is gone.
void WipeLogo();

// The whole screen during a quiet boot, so that a prompt can borrow it; otherwise nothing.
std::optional<BltPicture> CaptureGraphicsScreen();

// Brings back the captured logo, or the text POST screen.
void RestoreGraphicsScreen(std::optional<BltPicture> capture);

}  // namespace boot
