#include "gui/text/text_box.h"

#include <algorithm>
#include <array>

#include "gui/text/text_measure.h"
#include "platform/graphics/typeface.h"
#include "textui/text/colour_escape.h"

namespace gui {
namespace {

using platform::Colour;
using platform::Point;

constexpr std::u16string_view kSpelledIntroducer = u"\\x1b[";

constexpr size_t kFirstAnsiCode = 30;
constexpr std::array<Colour, 16> kAnsiColourTable{
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

Colour AnsiColour(size_t code) {
  const size_t index = code - kFirstAnsiCode;
  return kAnsiColourTable[index < kAnsiColourTable.size() ? index : 0];
}

std::u16string WithRealIntroducers(std::u16string_view text) {
  std::u16string result;
  for (size_t at = text.find(kSpelledIntroducer); at != std::u16string_view::npos;
       at = text.find(kSpelledIntroducer)) {
    result.append(text.substr(0, at)).append(textui::kEscapeIntroducer);
    text.remove_prefix(at + kSpelledIntroducer.size());
  }
  return result.append(text);
}

// The top of a line, from the top of the first.
int OffsetOf(size_t line, float line_height) {
  return static_cast<int>(static_cast<float>(line) * line_height);
}

}  // namespace

void TextBox::SetText(std::u16string_view text) {
  const std::u16string source = WithRealIntroducers(text);
  text_.clear();
  colours_.clear();
  for (std::u16string_view rest = source; !rest.empty();) {
    const std::optional<textui::ColourEscape> escape = textui::ParseColorEscape(rest);
    if (!escape) {
      text_ += rest[0] == u'\t' || rest[0] == u'\r' ? u' ' : rest[0];
      rest.remove_prefix(1);
      continue;
    }
    if (escape->foreground) {
      colours_.push_back({text_.size(), AnsiColour(*escape->foreground)});
    }
    rest.remove_prefix(escape->length);
  }
  BreakLines();
}

void TextBox::SetFormat(const Format& format) {
  if (format == format_) return;
  format_ = format;
  BreakLines();
}

size_t TextBox::CountLines() const {
  const bool ends_with_empty_line = lines_.size() > 1 && lines_.back().start == text_.size();
  return lines_.size() - (ends_with_empty_line ? 1 : 0);
}

int TextBox::GetTextWidth() const { return MeasureText(text_, MeasuringPaint()); }

int TextBox::GetWidestLine(size_t line_count) const {
  int widest = 0;
  for (size_t line = 0; line < std::min(line_count, lines_.size()); ++line) {
    widest = std::max(widest, XOf(line, lines_[line].end));
  }
  return widest;
}

size_t TextBox::LineOf(size_t index) const {
  size_t line = 0;
  while (line + 1 < lines_.size() && lines_[line].end < index) ++line;
  return line;
}

int TextBox::XOf(size_t line, size_t index) const {
  if (line >= lines_.size()) return 0;
  const auto [start, end] = lines_[line];
  return MeasureText(GetText().substr(start, std::clamp(index, start, end) - start),
                     MeasuringPaint());
}

size_t TextBox::IndexAtX(Rounding rounding, size_t line, int x) const {
  if (line >= lines_.size()) return text_.size();
  const size_t index = FirstIndexReaching(line, x);
  const bool at_line_end = index == text_.size() || text_[index] == u'\n';
  if (rounding == Rounding::After || at_line_end || XOf(line, index) == x) return index;
  return std::max(index, lines_[line].start + 1) - 1;
}

size_t TextBox::NearestIndexAtX(size_t line, int x) const {
  if (line >= lines_.size()) return text_.size();
  const size_t index = FirstIndexReaching(line, x);
  if (index == lines_[line].start) return index;
  return x - XOf(line, index - 1) < XOf(line, index) - x ? index - 1 : index;
}

void TextBox::Draw(platform::Canvas& canvas, const Placement& placement,
                   platform::Paint paint) const {
  paint.typeface = format_.typeface;
  paint.text_size = format_.text_size;
  const platform::FontMetrics metrics = platform::MetricsOf(paint);
  const size_t count = placement.multi_line ? lines_.size() : std::min<size_t>(lines_.size(), 1);
  for (size_t line = 0; line < count; ++line) {
    const int top = placement.origin.y + OffsetOf(line, placement.line_height);
    if (line > 0 && top >= placement.bottom) break;
    const int baseline = top - metrics.ascent;
    if (baseline + metrics.descent + metrics.leading <= 0) continue;
    DrawLine(canvas, lines_[line], {placement.origin.x, baseline}, paint);
  }
  DrawCaret(canvas, placement, paint);
}

platform::Paint TextBox::MeasuringPaint() const {
  return {.typeface = format_.typeface, .text_size = format_.text_size};
}

void TextBox::BreakLines() {
  lines_.clear();
  if (format_.width <= 0) return;
  const platform::Paint paint = MeasuringPaint();
  size_t start = 0;
  do {
    const std::u16string_view rest = GetText().substr(start);
    const size_t next =
        start + (format_.word_wrap ? BreakLine : FitCharacters)(rest, paint, format_.width);
    const char16_t last = next > start ? text_[next - 1] : u'\0';
    const bool drops_last = last == u'\n' || (last == u' ' && next < text_.size());
    lines_.push_back({start, next - (drops_last ? 1 : 0)});
    start = next;
  } while (start < text_.size());
  if (format_.word_wrap && text_.ends_with(u'\n')) lines_.push_back({start, start});
}

size_t TextBox::FirstIndexReaching(size_t line, int x) const {
  const auto [start, end] = lines_[line];
  if (x <= 0) return start;
  return start + FitCharacters(GetText().substr(start, end - start), MeasuringPaint(), x);
}

void TextBox::DrawLine(platform::Canvas& canvas, const Line& line, Point start,
                       platform::Paint paint) const {
  const platform::Paint measuring = MeasuringPaint();
  Pen pen(measuring);
  auto change = colours_.begin();
  for (size_t index = line.start; index < line.end;) {
    for (; change != colours_.end() && change->index <= index; ++change) {
      paint.colour = change->colour;
    }
    std::u16string_view rest = GetText().substr(index);
    const int x = start.x + pen.Advance(platform::TakeCodePoint(rest));
    const size_t next = text_.size() - rest.size();
    if (text_[index] != u' ') {
      canvas.DrawText(GetText().substr(index, next - index), {x, start.y}, paint);
    }
    index = next;
  }
}

void TextBox::DrawCaret(platform::Canvas& canvas, const Placement& placement,
                        const platform::Paint& paint) const {
  if (!placement.caret || (!format_.word_wrap && *placement.caret != 0)) return;
  const size_t line = LineOf(*placement.caret);
  if (line > 0 && !placement.multi_line) return;
  const int x = placement.origin.x + XOf(line, *placement.caret);
  const int baseline = placement.origin.y + OffsetOf(line, placement.line_height) -
                       platform::MetricsOf(paint).ascent;
  canvas.DrawRect(platform::Rect{x, baseline - kCaretHeight, x + 1, baseline},
                  {.colour = paint.colour});
}

}  // namespace gui
