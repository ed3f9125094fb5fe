#include "gui/text/text_measure.h"

#include <string_view>

#include "platform/graphics/typeface.h"

namespace gui {
namespace {

constexpr int kAdvanceFractionBits = 16;
constexpr int kDeltaFractionBits = 6;
constexpr int kHalfPixelDelta = 1 << (kDeltaFractionBits - 1);

bool IsWhiteSpace(char32_t code_point) { return code_point >= 1 && code_point <= u' '; }

// Chinese and Japanese are written without spaces: a line may break before or after any of their
// ideographs, kana and full-width signs. Korean keeps to its spaces.
bool IsIdeographic(char32_t code_point) {
  return (code_point >= 0x2E80 && code_point <= 0x9FFF) ||
         (code_point >= 0xF900 && code_point <= 0xFAFF) ||
         (code_point >= 0xFF00 && code_point <= 0xFF60) || code_point >= 0x20000;
}

// Closing signs, small kana and the prolonged sound mark stay on the line of what they follow.
bool KeepsToWhatPrecedes(char32_t code_point) {
  constexpr std::u32string_view kSigns =
      U"、。，．・：；？！ー）」』】〕〉》］｝"
      U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ"
      U"),.:;!?]}%";
  return kSigns.find(code_point) != std::u32string_view::npos;
}

// Opening signs stay on the line of what they precede.
bool KeepsToWhatFollows(char32_t code_point) {
  constexpr std::u32string_view kSigns = U"（「『【〔〈《［｛([{";
  return kSigns.find(code_point) != std::u32string_view::npos;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  return (IsIdeographic(before) || IsIdeographic(after)) && !KeepsToWhatPrecedes(after) &&
         !KeepsToWhatFollows(before) && !IsWhiteSpace(before);
}

}  // namespace

int Pen::Advance(char32_t code_point) {
  const platform::Glyph& glyph = platform::GlyphOf(code_point, paint_);
  // Gives back what hinting took from the gap between two glyphs, to the nearest pixel.
  const int start = x_ + ((glyph.lsb_delta - rsb_delta_ + kHalfPixelDelta) >> kDeltaFractionBits);
  rsb_delta_ = glyph.rsb_delta;
  x_ = start + (glyph.advance >> kAdvanceFractionBits);
  return start;
}

int MeasureText(std::u16string_view text, const platform::Paint& paint) {
  Pen pen(paint);
  while (!text.empty()) pen.Advance(platform::TakeCodePoint(text));
  return pen.GetX();
}

size_t FitCharacters(std::u16string_view text, const platform::Paint& paint, int width) {
  Pen pen(paint);
  std::u16string_view rest = text;
  while (!rest.empty()) {
    pen.Advance(platform::TakeCodePoint(rest));
    if (pen.GetX() >= width) break;
  }
  return text.size() - rest.size();
}

size_t BreakLine(std::u16string_view text, const platform::Paint& paint, int width) {
  Pen pen(paint);
  size_t word_start = 0;
  bool after_space = true;
  char32_t previous = 0;
  bool full = false;
  for (std::u16string_view rest = text; !rest.empty();) {
    const size_t before = text.size() - rest.size();
    const char32_t code_point = platform::TakeCodePoint(rest);
    const size_t after = text.size() - rest.size();
    if (code_point == u'\n') return after;

    const bool is_space = IsWhiteSpace(code_point);
    if (!is_space && (after_space || MayBreakBetween(previous, code_point))) word_start = before;
    after_space = is_space;
    previous = code_point;
    pen.Advance(code_point);
    full = full || pen.GetX() > width;
    // White space may hang over the edge.
    if (!full || is_space) continue;
    if (word_start > 0) return word_start;
    return before > 0 ? before : after;
  }
  return text.size();
}

}  // namespace gui
