#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "uefi/types.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

// Everything on the text screen is first drawn into a buffer of character cells. Whoever draws
// marks the lines as dirty; a flush then sends the console only what differs from what it shows.
namespace textui {

constexpr size_t kMaxScreenColumns = 100;
constexpr size_t kMaxScreenRows = 31;
// The geometry that is assumed of a console without a 100 x 31 mode.
constexpr size_t kFallbackScreenColumns = 80;
constexpr size_t kFallbackScreenRows = 24;

// Light grey on black.
constexpr uint8_t kDefaultAttribute = 0x07;

// A wide glyph stands in the first of its two cells. This stands in the second.
constexpr char16_t kRightHalf = 0xFFFF;

// Cells are packed by the current column count.
struct ScreenBuffer {
  static constexpr size_t kCells = kMaxScreenColumns * kMaxScreenRows;

  std::array<uint8_t, kCells> attributes;
  std::array<char16_t, kCells> characters;
};

// Null when there was no memory for the copy; RestoreScreen accepts that.
using SavedScreen = std::unique_ptr<ScreenBuffer>;

// Starts with a blank screen. The driver's entry calls it, so that no later drawing can fail.
EFI_STATUS AllocateScreenBuffers();

// Where all drawing goes.
ScreenBuffer& ActiveScreen();
// What the console shows, as of the last flush.
const ScreenBuffer& FlushedScreen();

size_t ScreenColumns();
size_t ScreenRows();
// Limited to 100 x 31. Neither the cells nor the console's mode change.
void SetScreenSize(size_t columns, size_t rows);

// Selects the console mode of the screen's size; without one, mode 0 and a screen of 80 x 24.
EFI_STATUS SetTextModeToScreenSize();

void MarkLinesDirty(size_t first, size_t last);
void MarkAllLinesDirty();
// Leaves the cursor hidden. Without a console the lines stay dirty for a later flush.
void FlushDirtyLines();
// For callers that painted over the console by other means: dirty lines are then sent in full.
void ForgetFlushedScreen();

// Blanks the active buffer only.
void ResetScreenBuffer();
// Blanks the buffer and the console.
void ClearScreen();

SavedScreen SaveScreen();
// Rewrites every line of the console from the copy.
void RestoreScreen(SavedScreen saved);
// Takes the copy back without output, for a caller that has put the pixels back itself.
void AdoptScreen(const ScreenBuffer& shown);

// The display behind the console; null until the POST screen has found one.
EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput();
void SetGraphicsOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics);
void ClearGraphicsScreen();

}  // namespace textui
