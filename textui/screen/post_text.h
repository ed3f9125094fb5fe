#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textui/screen/screen.h"

namespace textui {

// The part of the screen in which other drivers' POST messages run, and their cursor.
struct PostTextRegion {
  size_t left_column = 0;
  size_t top_row = 0;
  size_t cursor_row = 0;
  size_t cursor_column = 0;
  size_t bottom_row = kMaxScreenRows;  // Inclusive; the screen's last row when beyond it.
  size_t right_limit = kMaxScreenColumns;
  uint8_t attribute = 0;
  bool active = false;  // Until the region has been placed, prints only reach the buffer.
};

PostTextRegion& PostText();

// Rows 0 to 24, wrapping at column 80, with the cursor at the origin.
void ResetPostTextRegion();

enum class PostTextFlow : bool {
  AtCursor,  // Wraps at the screen's edge and leaves the cursor behind the text.
  InRegion,  // Wraps and scrolls within the region and ends at the start of a new row.
};

// A lone CR returns to column 0 of the same row; LF and CR LF begin a new one.
void PrintPostText(std::u16string_view text, PostTextFlow flow);

void ScrollPostTextRegion();

// Makes the region active. The first call moves the text so far down to `row`, below a logo, and
// drops the oldest lines that then do not fit.
void SetPostTextTopRow(size_t row);

// Packs the rows above the cursor for a narrower screen; the caller then sets the screen's size.
void RepackScreenColumns(size_t new_columns);

}  // namespace textui
