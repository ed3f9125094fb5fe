#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/paint.h"

namespace gui {

// A text broken into lines, which it keeps until the text or the format changes. Indexes count
// UTF-16 units of the text without its colour escapes.
class TextBox {
 public:
  static constexpr int kCaretHeight = 16;

  struct Format {
    platform::Typeface* typeface = nullptr;
    uint32_t font_revision = 0;
    int text_size = 0;
    int width = 0;
    bool word_wrap = true;  // Otherwise lines are cut after whatever character reaches the width.

    friend bool operator==(const Format&, const Format&) = default;
  };

  struct Line {
    size_t start;
    size_t end;  // Short of the line feed or the space at which the line was broken.
  };

  // Where and how to draw, in pixels of the unscaled layer.
  struct Placement {
    platform::Point origin;  // The top left corner of the first line.
    int bottom = 0;          // Lines that would start here or below are left out.
    float line_height = 0;
    bool multi_line = true;
    std::optional<size_t> caret = {};
  };

  // Which boundary IndexAtX gives for an x inside a character.
  enum class Rounding : uint8_t { After, Before };

  // ESC[a;b;c m, or the same with the escape character spelled \x1b, draws what follows in colour
  // b of the ANSI table.
  void SetText(std::u16string_view text);
  void SetFormat(const Format& format);

  // Without the colour escapes, and with spaces for tabs and carriage returns.
  std::u16string_view GetText() const { return text_; }

  // None when the width is not positive. A final line feed is followed by an empty line.
  std::span<const Line> GetLines() const { return lines_; }
  // Without that empty line; an empty text has one line.
  size_t CountLines() const;
  // Of the whole text on one line.
  int GetTextWidth() const;
  int GetWidestLine(size_t line_count) const;

  // The first line that ends at the index or after it, or else the last.
  size_t LineOf(size_t index) const;
  // The width of the line's characters before the index.
  int XOf(size_t line, size_t index) const;
  size_t IndexAtX(Rounding rounding, size_t line, int x) const;
  size_t NearestIndexAtX(size_t line, int x) const;

  // The paint gives the colour and the blur.
  void Draw(platform::Canvas& canvas, const Placement& placement, platform::Paint paint) const;

 private:
  struct ColourChange {
    size_t index;
    platform::Colour colour;
  };

  platform::Paint MeasuringPaint() const;
  void BreakLines();
  size_t FirstIndexReaching(size_t line, int x) const;
  void DrawLine(platform::Canvas& canvas, const Line& line, platform::Point start,
                platform::Paint paint) const;
  void DrawCaret(platform::Canvas& canvas, const Placement& placement,
                 const platform::Paint& paint) const;

  std::u16string text_;
  std::vector<ColourChange> colours_;
  Format format_;
  std::vector<Line> lines_;
};

}  // namespace gui
