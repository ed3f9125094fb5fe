#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"

namespace platform {

// In whole pixels from the baseline, y growing downward: the ascent is negative.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int leading = 0;
};

struct Glyph {
  // 16.16 fixed point, but always whole pixels, so that a text measures the same as a whole and
  // character by character.
  int32_t advance = 0;
  // How far hinting moved the glyph's left and right edges, in 1/64 pixel.
  int lsb_delta = 0;
  int rsb_delta = 0;
  // Relative to the pen position on the baseline.
  Mask mask;
};

// A TrueType font, and every glyph that it has rendered so far.
class Typeface {
 public:
  // Larger sizes are drawn at this one.
  static constexpr int kMaxTextSize = 512;

  // `font_file` is not copied: it must outlive the typeface.
  static Result<std::unique_ptr<Typeface>> Load(ByteSpan font_file);

  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  ~Typeface();

  // Characters that this font lacks come from the first fallback that has them. A fallback's own
  // fallbacks are not asked, so fonts may stand in for each other. It must outlive all drawing.
  void AddFallback(Typeface& fallback);

  FontMetrics Metrics(int text_size) const;

  // Control characters are blank and have no width; a character that no font has is the font's
  // "missing" box. The reference holds until the next call.
  const Glyph& GetGlyph(char32_t code_point, int text_size, Blur blur = {});

 private:
  struct State;

  explicit Typeface(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

// Takes one character, joining a surrogate pair, off the front of a text that is not empty.
char32_t TakeCodePoint(std::u16string_view& text);

// The paint's typeface at the paint's size; all zero without a typeface.
FontMetrics MetricsOf(const Paint& paint);
const Glyph& GlyphOf(char32_t code_point, const Paint& paint);

}  // namespace platform
