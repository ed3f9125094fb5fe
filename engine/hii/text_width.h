#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace engine {

// What MeasureText counts for one column of the text screen.
inline constexpr size_t kTextUnitsPerColumn = 19;

// The width of a text in the firmware's font: 19 for every whole 8 pixels. A character without a
// glyph is as wide as a blank.
size_t MeasureText(std::u16string_view text);

inline size_t TextColumns(std::u16string_view text) {
  return MeasureText(text) / kTextUnitsPerColumn;
}

// The columns of the widest line; only CR LF ends a line.
inline size_t WidestLineColumns(std::u16string_view text) {
  constexpr std::u16string_view kLineEnd = u"\r\n";
  for (size_t widest = 0;;) {
    const auto line = text.substr(0, text.find(kLineEnd));
    widest = std::max(widest, TextColumns(line));
    if (line.size() == text.size()) return widest;
    text.remove_prefix(line.size() + kLineEnd.size());
  }
}

// Frees the table in which MeasureText remembers glyph widths.
void ForgetGlyphWidths();

}  // namespace engine
