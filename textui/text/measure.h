#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hii/text_width.h"

// Texts measured in screen columns, by the widths of the HII font's glyphs.
namespace textui {

// Layout arithmetic: `a - b`, or 0 where there is no room.
constexpr size_t SaturatingSub(size_t a, size_t b) { return a > b ? a - b : 0; }

using engine::TextColumns;

// Whether the character takes two cells.
bool IsWideGlyph(char16_t character);

// How many leading characters stay within `columns`.
size_t CountCharsThatFit(std::u16string_view text, size_t columns);
std::u16string_view CutToColumns(std::u16string_view text, size_t columns);
// The text whole, or cut to end with "..." within `columns`.
std::u16string Abbreviate(std::u16string_view text, size_t columns);

// LF, CR LF and a lone CR each end a line; a break at the very end opens no further one.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Breaks each line at the last blank that fits, or hard at `columns`. The colour escape in force
// is repeated at the start of every later line, so that each can be drawn by itself.
std::vector<std::u16string> WrapTextToWidth(std::u16string_view text, size_t columns);

}  // namespace textui
