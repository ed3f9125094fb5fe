#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/host_firmware/calls.h"
#include "uefi/simple_text_output.h"

namespace host {

class Firmware;

// The text console as a grid of cells. It does not draw on the Display.
//
// Like a real graphics console it draws a wide glyph over two cells, but moves the cursor by two
// only after WIDE_CHAR; and it scrolls when the last cell is written.
class TextConsole {
 public:
  struct Cell {
    char16_t character = u' ';  // 0 in the right half of a wide glyph.
    uint8_t attribute = EFI_LIGHTGRAY;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  struct Position {
    size_t column;
    size_t row;
    friend bool operator==(const Position&, const Position&) = default;
  };
  struct Size {
    size_t columns;  // 0 for a mode number that is not supported.
    size_t rows;
  };

  // Starts in mode 0 of 80x25, (unsupported), 100x31.
  explicit TextConsole(Firmware& firmware);
  // Offers other modes, and enters the first.
  void SetModes(std::vector<Size> modes);

  size_t columns() const { return modes_[static_cast<size_t>(mode_.Mode)].columns; }
  size_t rows() const { return modes_[static_cast<size_t>(mode_.Mode)].rows; }
  const std::vector<Cell>& cells() const { return cells_; }
  const Cell& At(size_t column, size_t row) const { return cells_.at(row * columns() + column); }
  Position cursor() const;
  bool cursor_visible() const { return mode_.CursorVisible; }

  // Without the spaces at its end.
  std::u16string Row(size_t row) const;
  std::optional<Position> Find(std::u16string_view text) const;
  bool Contains(std::u16string_view text) const { return Find(text).has_value(); }
  // The whole screen in UTF-8, for failure messages.
  std::string Dump() const;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* protocol() { return &protocol_; }
  EFI_HANDLE handle() const { return handle_; }

 private:
  EFI_STATUS Reset(bool extended);
  EFI_STATUS OutputString(const char16_t* text);
  EFI_STATUS TestString(const char16_t* text);
  EFI_STATUS QueryMode(size_t mode, size_t* columns, size_t* rows);
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS SetAttribute(size_t attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(size_t column, size_t row);
  EFI_STATUS EnableCursor(bool visible);

  bool RunControl(char16_t character);
  void Put(size_t column, char16_t character);
  void LineFeed();
  Cell Blank() const;

  Firmware& firmware_;
  Interface<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, TextConsole> protocol_{this};
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<Size> modes_;
  std::vector<Cell> cells_;
};

}  // namespace host
