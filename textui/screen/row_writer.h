#pragma once

#include <optional>

#include "textui/screen/screen.h"

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

namespace textui {

// One flush: sends changed rows to the console in runs of one attribute, with as few calls as it
// can, since the console may be a slow serial line.
class RowWriter {
 public:
  RowWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, ScreenBuffer& active, ScreenBuffer& flushed,
            size_t columns, size_t rows)
      : console_(console), active_(active), flushed_(flushed), columns_(columns), rows_(rows) {}

  // Brings the console's row, and the flushed copy of it, up to date.
  void Flush(size_t row);

 private:
  // Cell indexes; `end` is exclusive.
  struct Run {
    size_t begin;
    size_t end;
  };

  Run RunAt(size_t begin, size_t row_end) const;
  // Writes what the front of the run needs, and returns the cell at which to go on.
  size_t WriteChanges(Run run);
  size_t LastChangedCharacter(Run run) const;
  void MarkRightHalves(Run line);
  Run CharacterCovering(Run run, size_t cell) const;
  void Write(Run run);
  bool SameAttributes(Run run) const;
  size_t FirstChangedCharacter(Run run) const;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console_;
  ScreenBuffer& active_;
  ScreenBuffer& flushed_;
  const size_t columns_;
  const size_t rows_;
  std::optional<uint8_t> sent_attribute_;
  std::optional<size_t> cursor_cell_;
};

}  // namespace textui
