#pragma once

#include <cstddef>
#include <string_view>

#include "platform/graphics/paint.h"

// Texts here hold no colour escapes. Counts are in UTF-16 units, and never split a surrogate pair.
namespace gui {

// In pixels.
int MeasureText(std::u16string_view text, const platform::Paint& paint);

// Up to and including the character that reaches the width.
size_t FitCharacters(std::u16string_view text, const platform::Paint& paint, int width);

// The first line of the text: whole words if any fit, with the white space or the line feed that
// ends them. At least one character, unless the text is empty.
size_t BreakLine(std::u16string_view text, const platform::Paint& paint, int width);

}  // namespace gui
