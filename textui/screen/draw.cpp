#include "textui/screen/draw.h"

#include <algorithm>

#include "textui/screen/screen.h"
#include "textui/text/colour_escape.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

constexpr char16_t kNarrowMarker = 0xFFF0;
constexpr char16_t kWideMarker = 0xFFF1;

void PutCell(ScreenBuffer& screen, size_t cell, char16_t character, uint8_t attribute) {
  screen.characters[cell] = character;
  if (attribute != kKeepAttribute) screen.attributes[cell] = attribute;
}

// Draws no further than the column `limit` (exclusive).
void DrawClipped(size_t column, size_t limit, size_t row, std::u16string_view text,
                 uint8_t attribute) {
  limit = std::min(limit, ScreenColumns());
  if (row >= ScreenRows() || column >= limit) return;
  const size_t width = std::min(TextColumns(text), limit - column);
  if (width == 0) return;

  ScreenBuffer& screen = ActiveScreen();
  const size_t line = row * ScreenColumns();
  if (attribute != kKeepAttribute) std::fill_n(&screen.attributes[line + column], width, attribute);

  uint8_t current = attribute;
  while (!text.empty()) {
    if (const auto escape = ParseColorEscape(text)) {
      current = escape->ApplyTo(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const char16_t character = text.front();
    text.remove_prefix(1);
    if (character == kNarrowMarker || character == kWideMarker) continue;

    const bool wide = IsWideGlyph(character);
    if (column + (wide ? 2 : 1) > limit) return;
    // A control character would move the console's cursor or end the flushed string.
    PutCell(screen, line + column++, character < u' ' ? u' ' : character, current);
    if (wide) PutCell(screen, line + column++, kRightHalf, current);
  }
}

}  // namespace

void DrawTextAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  DrawClipped(column, ScreenColumns(), row, text, attribute);
}

void DrawTextAligned(size_t left, size_t right, size_t row, Justification justification,
                     std::u16string_view text, uint8_t attribute) {
  const size_t spare = SaturatingSub(SaturatingSub(right, left), TextColumns(text));
  switch (justification) {
    case Justification::Centre:
      return DrawClipped(left + spare / 2, right, row, text, attribute);
    case Justification::Right:
      return DrawTextAt(left + spare, row, text, attribute);
    default:
      return DrawTextAt(left, row, text, attribute);
  }
}

void DrawWrappedText(size_t column, size_t row, size_t width, size_t max_lines,
                     std::u16string_view text, uint8_t attribute) {
  const auto lines = WrapTextToWidth(text, width);
  for (size_t i = 0; i < std::min(lines.size(), max_lines); ++i) {
    DrawTextAt(column, row + i, lines[i], attribute);
  }
}

void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute) {
  if (row >= ScreenRows()) return;
  count = std::min(count, SaturatingSub(ScreenColumns(), column));
  ScreenBuffer& screen = ActiveScreen();
  const size_t first = row * ScreenColumns() + column;
  for (size_t i = 0; i < count; ++i) PutCell(screen, first + i, character, attribute);
}

void DrawCharAt(char16_t character, size_t cell) {
  if (cell < ScreenBuffer::kCells) PutCell(ActiveScreen(), cell, character, kHighlightAttribute);
}

void FillScreenRect(CellRect rect, uint8_t attribute) {
  const size_t width = std::min(rect.width, SaturatingSub(ScreenColumns() - 1, rect.left));
  const size_t height = std::min(rect.height, SaturatingSub(ScreenRows() - 1, rect.top));
  if (width == 0) return;

  ScreenBuffer& screen = ActiveScreen();
  for (size_t row = rect.top; row < rect.top + height; ++row) {
    const size_t first = row * ScreenColumns() + rect.left;
    // A wide glyph that reaches into the rectangle would hide its first column.
    if (rect.left > 0 && (IsWideGlyph(FlushedScreen().characters[first - 1]) ||
                          IsWideGlyph(screen.characters[first - 1]))) {
      screen.characters[first - 1] = u' ';
    }
    std::fill_n(&screen.characters[first], width, u' ');
    std::fill_n(&screen.attributes[first], width, attribute);
  }
}

void DrawRule(CellRect rect, size_t row, char16_t left_end, char16_t right_end) {
  DrawRepeated(rect.left, row, rect.width, BOXDRAW_HORIZONTAL, kKeepAttribute);
  DrawRepeated(rect.left, row, 1, left_end, kKeepAttribute);
  DrawRepeated(rect.right() - 1, row, 1, right_end, kKeepAttribute);
}

void DrawBoxBorder(CellRect rect) {
  if (rect.width == 0 || rect.height == 0) return;
  DrawRule(rect, rect.top, BOXDRAW_DOWN_RIGHT, BOXDRAW_DOWN_LEFT);
  for (size_t row = rect.top + 1; row < std::min(rect.bottom() - 1, ScreenRows()); ++row) {
    DrawRepeated(rect.left, row, 1, BOXDRAW_VERTICAL, kKeepAttribute);
    DrawRepeated(rect.right() - 1, row, 1, BOXDRAW_VERTICAL, kKeepAttribute);
  }
  DrawRule(rect, rect.bottom() - 1, BOXDRAW_UP_RIGHT, BOXDRAW_UP_LEFT);
}

void DrawWindow(CellRect rect, uint8_t attribute, Border border, Shadow shadow) {
  if (shadow == Shadow::Dropped) {
    FillScreenRect({rect.left + 2, rect.top + 1, rect.width, rect.height}, EFI_BLACK);
  }
  FillScreenRect(rect, attribute);
  if (border == Border::Single) DrawBoxBorder(rect);
}

}  // namespace textui
