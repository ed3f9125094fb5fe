#pragma once

#include <cstddef>
#include <string_view>

#include "platform/graphics/paint.h"

// Texts here hold no colour escapes. Counts are in UTF-16 units, and never split a surrogate pair.
namespace gui {

// Moves along a line of text, a character at a time.
class Pen {
 public:
  explicit Pen(const platform::Paint& paint) : paint_(paint) {}

  // Passes the character, and returns the x at which it is to be drawn.
  int Advance(char32_t code_point);
  int GetX() const { return x_; }

 private:
  const platform::Paint& paint_;
  int x_ = 0;
  int rsb_delta_ = 0;
};

// In pixels.
int MeasureText(std::u16string_view text, const platform::Paint& paint);

// Up to and including the character that reaches the width.
size_t FitCharacters(std::u16string_view text, const platform::Paint& paint, int width);

// The first line of the text: whole words if any fit, with the white space or the line feed that
// ends them. At least one character, unless the text is empty.
size_t BreakLine(std::u16string_view text, const platform::Paint& paint, int width);

}  // namespace gui
