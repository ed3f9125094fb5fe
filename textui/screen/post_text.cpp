#include "textui/screen/post_text.h"

#include <algorithm>
#include <cstring>

#include "base/resident.h"
#include "textui/screen/draw.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

constexpr size_t kInitialBottomRow = 24;

size_t BottomRow() { return std::min(PostText().bottom_row, ScreenRows() - 1); }
size_t RightLimit() { return std::min(PostText().right_limit, ScreenColumns()); }

void MoveCells(size_t to, size_t from, size_t count) {
  ScreenBuffer& screen = ActiveScreen();
  std::memmove(screen.attributes.data() + to, screen.attributes.data() + from, count);
  std::memmove(screen.characters.data() + to, screen.characters.data() + from,
               count * sizeof(char16_t));
}

void BlankCharacters(size_t first, size_t count) {
  std::fill_n(ActiveScreen().characters.data() + first, count, u' ');
}

// Returns whether it had to scroll.
bool KeepCursorInRegion() {
  if (PostText().cursor_row <= BottomRow()) return false;
  ScrollPostTextRegion();
  PostText().cursor_row = BottomRow();
  return true;
}

// Draws what fits of the text's first line at the cursor, and returns how many characters that is.
size_t DrawPiece(std::u16string_view text, size_t limit) {
  PostTextRegion& region = PostText();
  size_t length = CountCharsThatFit(text, SaturatingSub(limit, region.cursor_column));
  if (region.cursor_column == 0) length = std::max<size_t>(length, 1);
  auto piece = text.substr(0, length);
  piece = piece.substr(0, piece.find_first_of(u"\r\n"));
  DrawTextAt(region.cursor_column, region.cursor_row, piece, region.attribute);
  region.cursor_column += TextColumns(piece);
  return piece.size();
}

void MoveTextDownTo(size_t row) {
  PostTextRegion& region = PostText();
  const size_t columns = ScreenColumns();
  const size_t end = std::min(region.cursor_row, ScreenRows());
  const size_t kept = std::min(SaturatingSub(end, region.top_row), ScreenRows() - row);
  MoveCells(row * columns, (end - kept) * columns, kept * columns);
  for (size_t left = region.top_row; left < end; ++left) {
    if (left < row || left >= row + kept) DrawRepeated(0, left, columns, u' ', kDefaultAttribute);
  }
  region.top_row = row;
  region.cursor_row = row + kept;
}

}  // namespace

PostTextRegion& PostText() { return Resident<PostTextRegion>(); }

void ResetPostTextRegion() {
  PostTextRegion& region = PostText();
  region.left_column = region.top_row = region.cursor_row = region.cursor_column = 0;
  region.bottom_row = kInitialBottomRow;
  region.right_limit = kFallbackScreenColumns;
}

void PrintPostText(std::u16string_view text, PostTextFlow flow) {
  PostTextRegion& region = PostText();
  const bool in_region = flow == PostTextFlow::InRegion;
  if (in_region && KeepCursorInRegion()) region.cursor_column = region.left_column;
  const size_t first_row = std::min(region.top_row, region.cursor_row);

  for (;;) {
    text.remove_prefix(DrawPiece(text, in_region ? RightLimit() : ScreenColumns()));
    if (text.empty()) break;
    const bool carriage_return = text.starts_with(u'\r');
    if (carriage_return) text.remove_prefix(1);
    const bool line_feed = text.starts_with(u'\n');
    if (line_feed) text.remove_prefix(1);

    region.cursor_column = 0;
    if (line_feed || !carriage_return) ++region.cursor_row;
    if (in_region) KeepCursorInRegion();
  }

  if (region.active) {
    MarkLinesDirty(first_row, region.cursor_row);
    FlushDirtyLines();
  }

  if (in_region) {
    region.cursor_column = region.left_column;
    ++region.cursor_row;
  } else {
    if (region.cursor_column > ScreenColumns()) region.cursor_column %= ScreenColumns();
    KeepCursorInRegion();
  }
}

void ScrollPostTextRegion() {
  const PostTextRegion& region = PostText();
  const size_t columns = ScreenColumns();
  const size_t width = SaturatingSub(RightLimit(), region.left_column);
  if (width == 0 || region.top_row >= BottomRow()) return;

  for (size_t row = region.top_row; row < BottomRow(); ++row) {
    const size_t first = row * columns + region.left_column;
    MoveCells(first, first + columns, width);
  }
  BlankCharacters(BottomRow() * columns + region.left_column, width);
}

void SetPostTextTopRow(size_t row) {
  PostTextRegion& region = PostText();
  if (!region.active) {
    MoveTextDownTo(std::min(row, ScreenRows() - 1));
    region.bottom_row = std::min(region.bottom_row, ScreenRows());
    region.right_limit = RightLimit();
    region.active = true;
  }
  if (region.cursor_row > region.top_row) {
    MarkLinesDirty(region.top_row, region.cursor_row - 1);
    FlushDirtyLines();
  }
}

void RepackScreenColumns(size_t new_columns) {
  const size_t columns = ScreenColumns();
  if (new_columns >= columns) return;
  const size_t rows = std::min(PostText().cursor_row, ScreenRows());
  for (size_t row = 0; row < rows; ++row) MoveCells(row * new_columns, row * columns, new_columns);
  BlankCharacters(rows * new_columns, rows * (columns - new_columns));
}

}  // namespace textui
