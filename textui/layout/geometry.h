#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "textui/screen/draw.h"

// How the text page browser divides the screen.
namespace textui {

enum class FrameType : uint32_t {
  Controls = 0,
  Title = 1,
  Help = 2,
  Legend = 3,
  MenuBar = 4,
  Version = 5,
  Empty = 7,
};

struct FrameLayout {
  FrameType type;
  CellRect rect;
  uint8_t foreground;
  uint8_t background;
  bool visible = true;
  Border border = Border::None;
};

constexpr size_t kFrameCount = 6;
// One row a frame, in drawing order.
using FrameLayoutTable = std::span<const FrameLayout, kFrameCount>;

// A control's distance from its frame's left edge, and a prompt's from its value.
constexpr size_t kControlMargin = 2;
constexpr size_t kPromptMargin = 2;

struct ScreenLayout {
  ScreenLayout();

  FrameLayoutTable frames;
  size_t value_column;             // Counted from a control's left.
  size_t help_divider_column = 0;  // Left of the help frame.
  size_t legend_divider_row = 0;   // Above the legend frame.
};

// That of 80 x 24 until InitScreenGeometry finds 100 columns.
const ScreenLayout& Layout();

// Sets the console's text mode, and chooses the layout that goes with it.
void InitScreenGeometry();

}  // namespace textui
