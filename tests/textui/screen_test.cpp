/*
 * Draws into the screen's buffers, flushes them to the firmware's text console and compares the
 * two, cell by cell or row by row. The tests flush after drawing and before they look at the
 * console. It has 100 columns and 31 rows, and the buffers hold the cells row by row, so a cell's
 * index is row * 100 + column.
 */
#include "textui/screen/screen.h"

#include <random>

#include "tests/textui/text_screen.h"
#include "textui/layout/geometry.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

using host::Call;

class ScreenTest : public TextScreenTest {
 protected:
  // With all lines marked, the flush itself has to tell which cells differ from what it last sent,
  // so a wrong record of the console's contents comes to light.
  static void FlushAll() {
    MarkAllLinesDirty();
    FlushDirtyLines();
  }
  size_t Calls(Call call) { return firmware_.calls().Count(call); }
};

TEST_F(ScreenTest, ConsoleAlwaysEndsUpShowingTheBuffer) {
  std::mt19937 random(1);
  const std::u16string_view alphabet = u"ab 漢字";
  for (int step = 0; step < 1500; ++step) {
    // Few rows and colours, so that long runs are changed in the middle and glyphs cut in two.
    const size_t row = 28 + random() % 3;
    std::u16string text(1 + random() % 6, u' ');
    for (char16_t& character : text) character = alphabet[random() % alphabet.size()];
    DrawTextAt(random() % 100, row, text, random() % 16 == 0 ? 0x1F : kDefaultAttribute);
    if (step % 50 == 0) FillScreenRect({random() % 100, 28, 60, 3}, kDefaultAttribute);
    FlushAll();

    for (size_t line = 28; line < 31; ++line) {
      // Column 99 is not compared, nor column 98 in the last row.
      const size_t end = line == 30 ? 98 : 99;
      for (size_t column = 0; column < end;) {
        const size_t cell = line * 100 + column;
        const host::TextConsole::Cell wanted{ActiveScreen().characters[cell],
                                             ActiveScreen().attributes[cell]};
        ASSERT_EQ(console().At(column, line), wanted)
            << "step " << step << " at " << column << "," << line;
        // A wide glyph fills two cells, and only the first is compared.
        column += IsWideGlyph(wanted.character) ? 2 : 1;
      }
    }
  }
  EXPECT_EQ(console().Row(27), u"") << "the console must never scroll";
}

TEST_F(ScreenTest, FlushSendsOnlyWhatChanged) {
  FlushAll();
  const size_t strings = Calls(Call::OutputString);
  FlushAll();
  EXPECT_EQ(Calls(Call::OutputString), strings);

  DrawTextAt(40, 5, u"x", kKeepAttribute);
  FlushAll();
  EXPECT_EQ(Calls(Call::OutputString), strings + 1);
  EXPECT_EQ(console().cursor(), (host::TextConsole::Position{41, 5}));
}

TEST_F(ScreenTest, LinesStayDirtyUntilThereIsAConsole) {
  DrawTextAt(0, 3, u"early", kDefaultAttribute);
  MarkLinesDirty(99, 2);
  {
    const ScopedValue no_console(System().ConOut, nullptr);
    FlushDirtyLines();
  }
  FlushDirtyLines();
  EXPECT_EQ(console().Row(3), u"early");
}

TEST_F(ScreenTest, SameTextIsSentAgainAfterTheScreenWasCleared) {
  for (int round = 0; round < 2; ++round) {
    // The second round draws the same text again; a flush that still took it for shown would leave
    // row 3 blank.
    ClearScreen();
    DrawTextAt(0, 3, u"again", kDefaultAttribute);
    FlushDirtyLines();
    EXPECT_EQ(console().Row(3), u"again");
  }
}

TEST_F(ScreenTest, DrawingIsClippedToTheScreen) {
  DrawTextAt(95, 0, u"abcdefgh", 0x1F);
  // A glyph of two cells does not fit into the last column, so row 1 stays empty.
  DrawTextAt(99, 1, u"漢", kKeepAttribute);
  DrawTextAt(0, 31, u"below", 0x1F);
  DrawWindow({90, 25, 5000, 5000}, 0x4F, Border::Single, Shadow::Dropped);
  DrawWindow({500, 500, 10, 10}, 0x4F, Border::Single, Shadow::Dropped);
  FlushAll();

  EXPECT_EQ(TextAt(95, 0, 5), u"abcde");
  EXPECT_EQ(console().Row(1), u"");
  EXPECT_EQ(console().At(98, 29).attribute, 0x4F);
  EXPECT_EQ(console().At(99, 29).attribute, kDefaultAttribute) << "a fill spares the last column";
  EXPECT_EQ(console().At(98, 30).attribute, kDefaultAttribute) << "and the last row";
}

TEST_F(ScreenTest, ColourEscapesApplyToTheAttributeOfTheCall) {
  // The low four bits of an attribute are the foreground, the upper ones the background. In the
  // first case 1;33 makes the foreground E and background 1 stays, so 0x17 becomes 0x1E. In the
  // fifth the empty escape brings back the attribute of the call, 0x17.
  const struct {
    std::u16string_view text;
    uint8_t given;
    uint8_t shown;
  } cases[] = {
      {u"\x1b[1;33;mX", 0x17, 0x1E}, {u"\x1b[;44;mX", 0x1F, 0x10},  // 44 is no foreground code.
      {u"\x1b[;44;mX", 0x07, 0x07},  // Black on black keeps the cell's attribute.
      {u"\x1b[0;;41mX", 0x1F, 0x47}, {u"\x1b[1;31;42m\x1b[mX", 0x17, 0x17},
      {u"\xFFF0X", 0x17, 0x17},
  };
  for (const auto& [text, given, shown] : cases) {
    DrawTextAt(0, 0, text, given);
    EXPECT_EQ(ActiveScreen().characters[0], u'X');
    EXPECT_EQ(ActiveScreen().attributes[0], shown);
  }
}

TEST_F(ScreenTest, LayoutFollowsTheConsole) {
  EXPECT_EQ(Layout().frames[2].rect.width, 51U);
  InitScreenGeometry();
  EXPECT_EQ(console().columns(), 100U);
  EXPECT_EQ(Layout().frames[2].rect.width, 64U);
  EXPECT_EQ(Layout().value_column, 37U);
  EXPECT_EQ(Layout().help_divider_column, 66U);
  EXPECT_EQ(Layout().legend_divider_row, 15U);

  // The 80 x 25 mode is taken although 80 x 50 is offered too, and the screen counts one row less
  // than the console.
  console().SetModes({{80, 25}, {80, 50}});
  InitScreenGeometry();
  EXPECT_EQ(console().rows(), 25U);
  EXPECT_EQ(ScreenColumns(), 80U);
  EXPECT_EQ(ScreenRows(), 24U);
  EXPECT_EQ(Layout().value_column, 24U);
}

}  // namespace
}  // namespace textui
