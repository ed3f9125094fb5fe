/*
 * Checks the text helpers that wrap to a width in cells, remove colour escapes and convert
 * numbers, each with inputs at the edge of what it accepts.
 */
#include "tests/textui/text_screen.h"
#include "textui/text/colour_escape.h"
#include "textui/text/measure.h"
#include "textui/text/numbers.h"

namespace textui {
namespace {

using TextTest = TextScreenTest;

TEST_F(TextTest, WrapsAtBlanksLineBreaksOrTheWidth) {
  const struct {
    std::u16string_view text;
    size_t width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"one two six", 7, {u"one", u"two six"}},
      {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
      {u"a\r\nb\n\nc\rd\r\n", 9, {u"a", u"b", u"", u"c", u"d"}},
      {u"", 9, {}},
      {u"漢字漢", 5, {u"漢字", u"漢"}},
      {u"漢字", 0, {u"漢", u"字"}},
      {u"\x1b[1;33;mred\nmore\n\x1b[mplain",
       20,
       {u"\x1b[1;33;mred", u"\x1b[1;33;mmore", u"\x1b[mplain"}},
  };
  // 漢字漢 at width 5 breaks after two glyphs, as a third would need 6 cells. Width 0 still takes one
  // glyph a line. A colour in force is repeated at the start of the next line.
  for (const auto& [text, width, lines] : cases) EXPECT_EQ(WrapTextToWidth(text, width), lines);
}

TEST_F(TextTest, StripsOnlyWholeEscapes) {
  // The escape character may also be spelled out, as the four characters \x1b.
  EXPECT_EQ(StripEscapeSequences(u"\x1b[1;33;40mA\\x1b[;44;mB"), u"AB");
  for (const auto* text : {u"\x1b[1;33", u"\x1b[1;33;4444m", u"\\x1b"}) {
    EXPECT_EQ(StripEscapeSequences(text), text);
  }
}

TEST_F(TextTest, ReadsAndWritesNumbers) {
  // A minus counts only in SignedDecimal, and the result wraps to 64 bits. Reading stops at the
  // first character that is no digit of the base, so 1f gives 1 in decimal.
  EXPECT_EQ(ParseWideNumber(u"-12", NumberBase::SignedDecimal), static_cast<uint64_t>(-12));
  EXPECT_EQ(ParseWideNumber(u"-12", NumberBase::Decimal), 0U);
  EXPECT_EQ(ParseWideNumber(u"1f", NumberBase::Decimal), 1U);
  EXPECT_EQ(ParseWideNumber(u"1Fx2", NumberBase::Hexadecimal), 31U);
  EXPECT_EQ(ParseWideNumber(u"17", NumberBase{8}), 0U);
  EXPECT_EQ(FormatTwoDigits(7) + FormatTwoDigits(12), u"0712");
}

}  // namespace
}  // namespace textui
