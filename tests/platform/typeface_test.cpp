#include "platform/graphics/typeface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/files/built_in_font.h"
#include "platform/graphics/canvas.h"
#include "tests/support/paths.h"

namespace platform {
namespace {

std::unique_ptr<Typeface> LatinFont() { return *Typeface::Load(gui::BuiltInFontData()); }

bool LookAlike(const Mask& a, const Mask& b) {
  return a.Bounds() == b.Bounds() && std::equal(a.Row(0), a.Row(0) + a.ByteSize(), b.Row(0));
}

TEST(Typeface, TextStandsOnItsBaselineAndAdvancesByWholePixels) {
  const auto font = LatinFont();
  const Paint paint{.colour = kWhite, .typeface = font.get(), .text_size = 40};
  const FontMetrics metrics = MetricsOf(paint);
  EXPECT_LT(metrics.ascent, GlyphOf(U'H', paint).mask.Bounds().top);
  EXPECT_EQ(GlyphOf(U'H', paint).mask.Bounds().bottom, 0);
  EXPECT_GE(metrics.descent, GlyphOf(U'g', paint).mask.Bounds().bottom);
  EXPECT_EQ(GlyphOf(U'\n', paint).advance, 0);

  Bitmap whole = *Bitmap::Create(100, 40);
  Canvas(whole).DrawText(u"Hg Ж", {-3, 32}, paint);
  Bitmap single = *Bitmap::Create(100, 40);
  int x = -3;
  for (const char16_t c : std::u16string_view(u"Hg Ж")) {
    Canvas(single).DrawText({&c, 1}, {x, 32}, paint);
    EXPECT_EQ(GlyphOf(c, paint).advance & 0xFFFF, 0);
    x += GlyphOf(c, paint).advance >> 16;
  }
  EXPECT_TRUE(std::ranges::equal(whole.Pixels(), single.Pixels()));
  EXPECT_GT(std::ranges::count(whole.Pixels(), kWhite), 200);
}

TEST(Typeface, MissingCharactersComeFromAFallback) {
  constexpr char32_t kOmega = U'Ω';
  const Bytes file =
      tests::ReadWholeFile("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
  const auto greek = *Typeface::Load(file);
  const auto latin = LatinFont();
  const Mask missing = latin->GetGlyph(kOmega, 20).mask;

  latin->AddFallback(*greek);
  greek->AddFallback(*latin);
  EXPECT_TRUE(LookAlike(latin->GetGlyph(kOmega, 20).mask, greek->GetGlyph(kOmega, 20).mask));
  EXPECT_FALSE(LookAlike(latin->GetGlyph(kOmega, 20).mask, missing));
  EXPECT_TRUE(LookAlike(latin->GetGlyph(U'字', 20).mask, missing));
}

TEST(Typeface, CacheKeepsSizesAndBlursApartAndOutlastsOverflow) {
  const auto font = LatinFont();
  const Mask sharp = font->GetGlyph(U'A', 20).mask;
  EXPECT_EQ(font->GetGlyph(U'A', 20, {3}).mask.Bounds(), sharp.Bounds().Inset(-3));
  for (int size = 400; size < 520; ++size) EXPECT_GT(font->GetGlyph(U'A', size).advance >> 16, 200);
  EXPECT_TRUE(LookAlike(font->GetGlyph(U'A', 20).mask, sharp));
}

TEST(Typeface, SurvivesDamagedFiles) {
  EXPECT_FALSE(Typeface::Load({}));
  EXPECT_FALSE(Typeface::Load(gui::BuiltInFontData().first(100)));
  for (size_t stride = 301; stride < 340; ++stride) {
    Bytes file = Copy(gui::BuiltInFontData());
    for (size_t i = stride; i < file.size(); i += stride) file[i] ^= 0x7F;
    const auto font = Typeface::Load(file);
    for (char32_t c = U' '; font && c < U'~'; ++c) EXPECT_GE((*font)->GetGlyph(c, 16).advance, 0);
  }
}

TEST(Typeface, JoinsSurrogatePairsOnly) {
  const char16_t units[] = {0xD83D, 0xDE00, 0xD83D, u'a', 0xDE00, 0xD83D};
  std::u16string_view text(units, std::size(units));
  std::u32string code_points;
  while (!text.empty()) code_points += TakeCodePoint(text);
  EXPECT_EQ(code_points, (std::u32string{0x1F600, 0xD83D, U'a', 0xDE00, 0xD83D}));
}

}  // namespace
}  // namespace platform
