/*
 * Emulates the firmware's text output on a grid in memory, so that tests can read back what was
 * printed. The constructor binds the protocol's entries to the private methods, enters the first
 * mode and installs the protocol on a handle. Printed text passes from OutputString through
 * RunControl, Put and LineFeed into the cells, while cursor, attribute and mode number live in the
 * mode record that the protocol points to. The size of the grid is looked up by that mode number,
 * so a change of mode must rebuild the cells, which SetMode does through ClearScreen.
 */
#include "tests/host_firmware/text_console.h"

#include <algorithm>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr int32_t kColorMask = 0x7F;

}  // namespace

TextConsole::TextConsole(Firmware& firmware) : firmware_(firmware) {
  protocol_.Reset = Operation<Call::ResetConsole, &TextConsole::Reset>;
  protocol_.OutputString = Operation<Call::OutputString, &TextConsole::OutputString>;
  protocol_.TestString = Operation<Call::TestString, &TextConsole::TestString>;
  protocol_.QueryMode = Operation<Call::QueryTextMode, &TextConsole::QueryMode>;
  protocol_.SetMode = Operation<Call::SetTextMode, &TextConsole::SetMode>;
  protocol_.SetAttribute = Operation<Call::SetAttribute, &TextConsole::SetAttribute>;
  protocol_.ClearScreen = Operation<Call::ClearScreen, &TextConsole::ClearScreen>;
  protocol_.SetCursorPosition = Operation<Call::SetCursorPosition, &TextConsole::SetCursorPosition>;
  protocol_.EnableCursor = Operation<Call::EnableCursor, &TextConsole::EnableCursor>;
  protocol_.Mode = &mode_;
  // Comes before SetModes, which fills the grid with blanks in the current attribute.
  mode_.Attribute = EFI_LIGHTGRAY;
  SetModes({{80, 25}, {0, 0}, {100, 31}});
  handle_ = firmware.handles().Install(protocol_.get());
}

// The first size must be a supported one: SetMode would refuse any other and leave the old cells
// with the new list.
void TextConsole::SetModes(std::vector<Size> modes) {
  modes_ = std::move(modes);
  mode_.MaxMode = static_cast<int32_t>(modes_.size());
  SetMode(0);
}

TextConsole::Position TextConsole::cursor() const {
  return {static_cast<size_t>(mode_.CursorColumn), static_cast<size_t>(mode_.CursorRow)};
}

std::u16string TextConsole::Row(size_t row) const {
  std::u16string text;
  for (size_t column = 0; column < columns(); ++column) {
    if (const char16_t character = At(column, row).character) text += character;
  }
  // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
  return text.erase(text.find_last_not_of(u' ') + 1);
}

std::optional<TextConsole::Position> TextConsole::Find(std::u16string_view text) const {
  const size_t width = columns();
  for (size_t start = 0; start < cells_.size(); ++start) {
    const size_t row_end = (start / width + 1) * width;
    size_t matched = 0;
    for (size_t at = start; at < row_end && matched < text.size(); ++at) {
      // The right half of a wide glyph is passed over inside a match, but is not skipped at its
      // start.
      if (cells_[at].character == 0 && at != start) continue;
      if (cells_[at].character != text[matched]) break;
      ++matched;
    }
    if (matched == text.size()) return Position{start % width, start / width};
  }
  return std::nullopt;
}

std::string TextConsole::Dump() const {
  std::string screen;
  for (size_t row = 0; row < rows(); ++row) screen += ToUtf8(Row(row)) + '\n';
  return screen.erase(screen.find_last_not_of('\n') + 1);
}

TextConsole::Cell TextConsole::Blank() const {
  return {u' ', static_cast<uint8_t>(mode_.Attribute & kColorMask)};
}

void TextConsole::Put(size_t column, char16_t character) {
  if (column < columns())
    cells_[cursor().row * columns() + column] = {character, Blank().attribute};
}

void TextConsole::LineFeed() {
  if (cursor().row + 1 < rows()) {
    ++mode_.CursorRow;
    return;
  }
  // On the last row the cursor stays, the top row is dropped and a blank row in the current colors
  // comes in below.
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(columns()));
  cells_.resize(columns() * rows(), Blank());
}

bool TextConsole::RunControl(char16_t character) {
  switch (character) {
    case u'\r':
      mode_.CursorColumn = 0;
      return true;
    case u'\n':
      LineFeed();
      return true;
    case u'\b':
      if (mode_.CursorColumn > 0) Put(static_cast<size_t>(--mode_.CursorColumn), u' ');
      return true;
    case WIDE_CHAR:
      mode_.Attribute |= EFI_WIDE_ATTRIBUTE;
      return true;
    case NARROW_CHAR:
      mode_.Attribute &= kColorMask;
      return true;
    default:
      return false;
  }
}

EFI_STATUS TextConsole::OutputString(const char16_t* text) {
  EFI_STATUS status = EFI_SUCCESS;
  const int32_t attribute = mode_.Attribute;
  // The pen is where the next glyph is drawn, and can run ahead of the cursor: a wide glyph
  // printed at column 3 in narrow mode fills 3 and 4, leaving the pen at 5 and the cursor at 4. A
  // control character brings the pen back to the cursor.
  size_t pen = cursor().column;
  for (const char16_t character : std::u16string_view(text)) {
    if (RunControl(character)) {
      pen = cursor().column;
      continue;
    }
    const size_t width = firmware_.font().WidthOf(character);
    // A missing glyph draws nothing and leaves the pen, yet the cursor still advances and the rest
    // is printed.
    if (width == 0) status = EFI_WARN_UNKNOWN_GLYPH;
    if (width != 0) Put(pen++, character);
    if (width > EFI_GLYPH_WIDTH) Put(pen++, 0);
    mode_.CursorColumn += (mode_.Attribute & EFI_WIDE_ATTRIBUTE) != 0 ? 2 : 1;
    if (cursor().column >= columns()) {
      mode_.CursorColumn = 0;
      pen = 0;
      LineFeed();
    }
  }
  // A WIDE_CHAR lasts no longer than the call that printed it.
  mode_.Attribute = attribute;
  return status;
}

EFI_STATUS TextConsole::TestString(const char16_t* text) {
  for (const char16_t character : std::u16string_view(text)) {
    if (firmware_.font().WidthOf(character) == 0) return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::Reset(bool) {
  mode_.Attribute = EFI_LIGHTGRAY;
  return SetMode(0);
}

EFI_STATUS TextConsole::QueryMode(size_t mode, size_t* columns, size_t* rows) {
  if (mode >= modes_.size() || modes_[mode].columns == 0) return EFI_UNSUPPORTED;
  *columns = modes_[mode].columns;
  *rows = modes_[mode].rows;
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::SetMode(size_t mode) {
  if (mode >= modes_.size() || modes_[mode].columns == 0) return EFI_UNSUPPORTED;
  // Must be stored first, because ClearScreen takes the size of the grid from it.
  mode_.Mode = static_cast<int32_t>(mode);
  return ClearScreen();
}

EFI_STATUS TextConsole::SetAttribute(size_t attribute) {
  if (attribute > kColorMask) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::ClearScreen() {
  cells_.assign(columns() * rows(), Blank());
  return SetCursorPosition(0, 0);
}

EFI_STATUS TextConsole::SetCursorPosition(size_t column, size_t row) {
  if (column >= columns() || row >= rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::EnableCursor(bool visible) {
  mode_.CursorVisible = visible;
  return EFI_SUCCESS;
}

}  // namespace host
