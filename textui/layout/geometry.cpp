#include "textui/layout/geometry.h"

#include "base/resident.h"
#include "textui/screen/screen.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

constexpr FrameLayout kNarrowFrames[] = {
    {FrameType::Title, {0, 0, 80, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameType::MenuBar, {0, 1, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameType::Controls, {1, 3, 51, 20}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Help, {54, 3, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Legend, {54, 13, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Version, {0, 23, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr FrameLayout kWideFrames[] = {
    {FrameType::Title, {0, 0, 100, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameType::MenuBar, {0, 1, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameType::Controls, {1, 3, 64, 26}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Help, {67, 3, 32, 11}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Legend, {67, 16, 32, 13}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameType::Version, {0, 30, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr size_t kNarrowValueColumn = 24;
constexpr size_t kWideValueColumn = 37;

void UseFrames(ScreenLayout& layout, FrameLayoutTable frames) {
  layout.frames = frames;
  for (const FrameLayout& frame : frames) {
    if (frame.type == FrameType::Help) layout.help_divider_column = frame.rect.left - 1;
    if (frame.type == FrameType::Legend) layout.legend_divider_row = frame.rect.top - 1;
  }
}

}  // namespace

ScreenLayout::ScreenLayout() : frames(kNarrowFrames), value_column(kNarrowValueColumn) {
  UseFrames(*this, frames);
}

const ScreenLayout& Layout() { return Resident<ScreenLayout>(); }

void InitScreenGeometry() {
  SetTextModeToScreenSize();
  auto& layout = Resident<ScreenLayout>();
  const bool wide = ScreenColumns() == kMaxScreenColumns;
  layout.value_column = wide ? kWideValueColumn : kNarrowValueColumn;
  if (wide) UseFrames(layout, kWideFrames);
}

}  // namespace textui
