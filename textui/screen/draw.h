#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocols/post_manager.h"

// Drawing into the active screen buffer, clipped to the screen. Nothing here marks lines dirty or
// flushes. Texts may carry colour escapes.
namespace textui {

// As the attribute of a text: the cells keep theirs. As that of a fill: black on black.
constexpr uint8_t kKeepAttribute = 0;
// White on black: the selected button, list entry or field.
constexpr uint8_t kHighlightAttribute = 0x0F;

constexpr uint8_t ForegroundOf(uint8_t attribute) { return attribute & 0x0F; }
constexpr uint8_t BackgroundOf(uint8_t attribute) { return attribute & 0xF0; }

struct CellRect {
  size_t left = 0;
  size_t top = 0;
  size_t width = 0;
  size_t height = 0;

  size_t right() const { return left + width; }
  size_t bottom() const { return top + height; }
  bool Contains(size_t column, size_t row) const {
    return column >= left && column < right() && row >= top && row < bottom();
  }
};

enum class Border : bool { None, Single };
enum class Shadow : bool { None, Dropped };

void DrawTextAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
// Draws between the columns `left` and `right` (exclusive); a centred text is cut to fit.
void DrawTextAligned(size_t left, size_t right, size_t row, Justification justification,
                     std::u16string_view text, uint8_t attribute);
void DrawWrappedText(size_t column, size_t row, size_t width, size_t max_lines,
                     std::u16string_view text, uint8_t attribute);
// Draws `count` times the same narrow character.
void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute);
// White on black; `cell` is row * columns + column.
void DrawCharAt(char16_t character, size_t cell);

// Fills with blanks, but never the screen's last row or last column.
void FillScreenRect(CellRect rect, uint8_t attribute);
// A horizontal line across the rectangle, in the colours that the cells have.
void DrawRule(CellRect rect, size_t row, char16_t left_end, char16_t right_end);
// A single-line frame in the colours that the cells have.
void DrawBoxBorder(CellRect rect);
void DrawWindow(CellRect rect, uint8_t attribute, Border border, Shadow shadow);

}  // namespace textui
