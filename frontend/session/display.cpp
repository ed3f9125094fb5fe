#include "frontend/session/display.h"

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "boot/logo/graphics_mode.h"
#include "frontend/input/pointer_reader.h"
#include "gui/core/front_end.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "protocols/console_control.h"
#include "uefi/graphics_output.h"

namespace frontend {

EFI_GRAPHICS_OUTPUT_PROTOCOL* FindDisplay() {
  EFI_HANDLE device = boot::FindDisplayHandle();
  return device != nullptr ? ProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(device)
                           : Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
}

void SelectGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  for (uint32_t mode = 0; mode < display.Mode->MaxMode; ++mode) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* information = nullptr;
    if (IsError(display.QueryMode(&display, mode, &size, &information))) return;
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(information);
    if (information->HorizontalResolution != gui::kReferenceWidth) continue;
    if (mode != display.Mode->Mode) display.SetMode(&display, mode);
    return;
  }
}

ScopedLaunch::ScopedLaunch() : resolution_(boot::GetScreenResolution()) { PausePointer(); }

ScopedLaunch::~ScopedLaunch() {
  boot::SetConsoleMode(ConsoleMode::Graphics);
  boot::SetClosestGraphicsMode(resolution_);
  RestartPointer();
  gui::GetScreenManager().InvalidateScreen();
}

namespace {

// The mode in which setup's screen was left to a driver's console, if it was.
struct DriverConsole {
  std::optional<boot::ScreenResolution> left;
};

}  // namespace

void ShowDriverConsole() {
  if (!gui::IsScreenOpen()) return;
  Resident<DriverConsole>().left = boot::GetScreenResolution();
  boot::SetConsoleMode(ConsoleMode::Text);
}

void HideDriverConsole() {
  const auto left = std::exchange(Resident<DriverConsole>().left, std::nullopt);
  if (!left) return;
  boot::SetConsoleMode(ConsoleMode::Graphics);
  boot::SetClosestGraphicsMode(*left);
  gui::GetScreenManager().InvalidateScreen();
}

}  // namespace frontend
