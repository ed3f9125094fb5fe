/*
 * Checks the running text shown during post: where the cursor goes, how lines wrap and scroll, and
 * which calls are refused. The fixture prints numbered lines and compares console rows with them,
 * so a lost, repeated or misplaced line shows up by its number. Text printed before
 * SetPostTextTopRow is held back and appears once the top row is known.
 */
#include "textui/screen/post_text.h"

#include "boot/flow/boot_flow_state.h"
#include "platform/text/format.h"
#include "tests/textui/text_screen.h"

namespace textui {
namespace {

std::u16string Line(size_t number) { return platform::WideSPrint(u"line %d", number); }

class PostTextTest : public TextScreenTest {
 protected:
  using Place = std::pair<size_t, size_t>;

  Place Cursor() {
    Place place;
    EXPECT_EQ(post_.GetPostCursor(&place.first, &place.second), EFI_SUCCESS);
    return place;
  }
  void PrintLines(size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) post_.ShowPostText(Line(i).c_str());
  }
  void ExpectLinesFrom(size_t row, size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) EXPECT_EQ(console().Row(row + i - first), Line(i));
  }
};

TEST_F(PostTextTest, TextGoesOnAtTheCursorAndALineEndsItsRow) {
  SetPostTextTopRow(0);
  post_.SetPostAttribute(0x1E);
  post_.SetPostCursor(5, 3);
  // This mode leaves the cursor behind the text, at 5 + 3 = 8, while plain ShowPostText finishes
  // the row and moves to column 0 of the next.
  post_.ShowPostTextWithAttribute(u"abc", PostTextMode::StoredAttribute);
  EXPECT_EQ(Cursor(), Place(8, 3));
  post_.ShowPostText(u"x");
  EXPECT_EQ(Cursor(), Place(0, 4));
  EXPECT_EQ(console().Row(3), u"     abcx");
  EXPECT_EQ(AttributeOf(u"abcx"), 0x1E);

  // A lone carriage return goes back to column 0, so 99 overwrites 10 and leaves the per cent
  // sign. The 85 letters wrap after 80, with five on the next row.
  post_.ShowPostText((u"10%\r99\r\nnext\n" + std::u16string(85, u'w')).c_str());
  EXPECT_EQ(console().Row(4), u"99%");
  EXPECT_EQ(console().Row(5), u"next");
  EXPECT_EQ(console().Row(6).size(), 80U);
  EXPECT_EQ(console().Row(7), u"wwwww");
}

TEST_F(PostTextTest, NewestLinesStayInOrderBelowTheLogo) {
  SetPostTextTopRow(4);
  PrintLines(1, 40);
  EXPECT_EQ(console().Row(3), u"");
  // Rows 4 to 24 hold 21 lines, so of forty the last ones, 20 to 40, remain.
  ExpectLinesFrom(4, 20, 40);

  post_.ShowPostText(u"line 41\r\nline 42\r\nline 43");
  PrintLines(44, 44);
  ExpectLinesFrom(4, 24, 44);
  EXPECT_EQ(console().Row(25), u"");
  // The scroll waits until more text arrives: 25 to 44 move up, and x gets row 24 to itself.
  post_.ShowPostText(u"x");
  ExpectLinesFrom(4, 25, 44);
  EXPECT_EQ(console().Row(24), u"x") << "the scroll blanks the bottom row";
}

TEST_F(PostTextTest, EarlyTextIsRepackedAndMovedBelowTheLogo) {
  PrintLines(1, 20);
  EXPECT_FALSE(console().Contains(u"line"));
  RepackScreenColumns(80);
  UseNarrowConsole();

  SetPostTextTopRow(10);
  // Below row 10 the 24-row console has room for 14 lines, so 7 to 20 are kept and the older six
  // dropped.
  ExpectLinesFrom(10, 7, 20);
  PrintLines(21, 21);
  ExpectLinesFrom(10, 8, 21);
  // Writing the saved screen back would reveal any dropped line still held in it.
  RestoreScreen(SaveScreen());
  EXPECT_EQ(console().Row(0), u"") << "dropped lines must not come back";
}

TEST_F(PostTextTest, RefusesWhatItCannotShow) {
  size_t row = 0;
  EXPECT_EQ(post_.SetPostCursor(100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(post_.SetPostCursor(0, 31), EFI_UNSUPPORTED);
  EXPECT_EQ(post_.GetPostCursor(nullptr, &row), EFI_INVALID_PARAMETER);
  EXPECT_EQ(post_.ShowPostText(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(post_.ShowPostTextWithAttribute(u"x", PostTextMode{0}), EFI_UNSUPPORTED);

  // This is the last valid cell of the wide screen. On the smaller console the cursor is pulled in
  // to its last cell, (79, 23).
  post_.SetPostCursor(99, 30);
  UseNarrowConsole();
  EXPECT_EQ(Cursor(), Place(79, 23));

  boot::FlowState().post_text_enabled = false;
  EXPECT_EQ(post_.ShowPostText(u"x"), EFI_UNSUPPORTED);
  const ScopedValue no_console(System().ConOut, nullptr);
  // Post text is still disabled here, so the missing console is reported ahead of that.
  EXPECT_EQ(post_.ShowPostText(u"x"), EFI_NOT_READY);
  EXPECT_EQ(post_.ShowInfoBox(u"T", u"x", 0, nullptr), EFI_NOT_READY);
}

}  // namespace
}  // namespace textui
