#include "boot/logo/progress_bar.h"

#include <utility>

#include "base/resident.h"
#include "base/services.h"
#include "boot/logo/blit.h"
#include "boot/logo/graphics_mode.h"
#include "uefi/graphics_output.h"

namespace boot {
namespace {

constexpr BltPicture::Pixel kBackground{0, 0, 0, 0};
constexpr BltPicture::Pixel kSilver{0xC0, 0xC0, 0xC0, 0};
constexpr int64_t kFrameWidth = 2;

struct ProgressBarState {
  bool active = false;
  bool screen_ready = false;
  PixelRect area;
  // The screen that the area was given for.
  ScreenResolution placed_for;
  int64_t step_width = 0;
  int64_t filled_width = 0;
};

// The mode can change after the bar was placed: a logo too large for the screen asks for another,
// and the monitor's choice comes after the board placed it. On the screen in use the bar keeps its
// offset from the middle across, and its distance from the nearer of the top and bottom edges, as
// it would have been placed on a screen of that size from the start.
void FollowScreen(ProgressBarState& bar) {
  const ScreenResolution now = GetScreenResolution();
  const ScreenResolution before = std::exchange(bar.placed_for, now);
  if (now == before || before.width == 0 || before.height == 0) return;
  PixelRect& area = bar.area;
  area.left += (int64_t{now.width} - before.width) / 2;
  if (area.top + area.height / 2 >= int64_t{before.height} / 2) {
    area.top += int64_t{now.height} - before.height;
  }
}

// A board may place the bar before the driver has taken its display: it placed it then for the
// display that it could find.
ScreenResolution ScreenForPlacing() {
  if (const ScreenResolution screen = GetScreenResolution(); screen.width != 0) return screen;
  const auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (graphics == nullptr) return {};
  return {graphics->Mode->Info->HorizontalResolution, graphics->Mode->Info->VerticalResolution};
}

void Paint(const ProgressBarState& bar) {
  const auto [left, top, width, height] = bar.area;
  FillGraphicsRect(bar.area, kBackground);
  FillGraphicsRect({left, top, bar.filled_width, height}, kSilver);
  FillGraphicsRect({left, top, width, kFrameWidth}, kSilver);
  FillGraphicsRect({left, top + height - kFrameWidth, width, kFrameWidth}, kSilver);
  FillGraphicsRect({left, top, kFrameWidth, height}, kSilver);
  FillGraphicsRect({left + width - kFrameWidth, top, kFrameWidth, height}, kSilver);
}

// No screen is that large; the limit keeps a caller's wild numbers from overflowing.
int64_t Pixels(size_t count) { return static_cast<int64_t>(std::min<size_t>(count, INT32_MAX)); }

}  // namespace

void InitProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  ProgressBarState& bar = Resident<ProgressBarState>();
  bar = {};
  if (steps == 0) return;
  bar.active = true;
  bar.area = {Pixels(x), Pixels(y), Pixels(width - width % steps), Pixels(height)};
  bar.placed_for = ScreenForPlacing();
  bar.step_width = Pixels(width / steps);
}

EFI_STATUS DrawProgressBar() {
  ProgressBarState& bar = Resident<ProgressBarState>();
  if (!bar.active) return EFI_UNSUPPORTED;
  bar.filled_width += bar.step_width;
  if (!bar.screen_ready || bar.filled_width > bar.area.width) return EFI_SUCCESS;
  FollowScreen(bar);
  Paint(bar);
  return EFI_SUCCESS;
}

void ShowProgressBarOnLogo() {
  Resident<ProgressBarState>().screen_ready = true;
  DrawProgressBar();
}

}  // namespace boot
