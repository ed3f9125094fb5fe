#include "textui/screen/row_writer.h"

#include <algorithm>

#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

// Sending this many unchanged cells costs no more than moving the cursor past them.
constexpr size_t kCellsNotWorthSkipping = 10;

size_t CellsOf(char16_t character) { return IsWideGlyph(character) ? 2 : 1; }

}  // namespace

void RowWriter::Flush(size_t row) {
  const Run line{row * columns_, (row + 1) * columns_};
  const auto unchanged = [&] {
    return SameAttributes(line) && FirstChangedCharacter(line) == line.end;
  };
  if (unchanged()) return;
  MarkRightHalves(line);
  if (unchanged()) return;

  console_.EnableCursor(&console_, false);
  console_.SetCursorPosition(&console_, 0, row);
  cursor_cell_ = line.begin;

  // Writing the bottom-right cell would scroll the console.
  const size_t end = row == rows_ - 1 ? line.end - 1 : line.end;
  for (size_t cell = line.begin; cell < end;) cell = WriteChanges(RunAt(cell, end));

  std::copy_n(&active_.attributes[line.begin], columns_, &flushed_.attributes[line.begin]);
  std::copy_n(&active_.characters[line.begin], columns_, &flushed_.characters[line.begin]);
}

RowWriter::Run RowWriter::RunAt(size_t begin, size_t row_end) const {
  size_t end = begin;
  while (end < row_end && active_.attributes[end] == active_.attributes[begin]) {
    end += CellsOf(active_.characters[end]);
  }
  return {begin, std::min(end, row_end)};
}

size_t RowWriter::WriteChanges(Run run) {
  if (run.end - run.begin > kCellsNotWorthSkipping && SameAttributes(run)) {
    const size_t first = FirstChangedCharacter(run);
    if (first == run.end) return run.end;
    if (first - run.begin > kCellsNotWorthSkipping) return CharacterCovering(run, first).begin;
    const size_t last = LastChangedCharacter(run);
    if (run.end - last > kCellsNotWorthSkipping) run.end = CharacterCovering(run, last).end;
  }
  Write(run);
  return run.end;
}

size_t RowWriter::LastChangedCharacter(Run run) const {
  size_t last = run.end - 1;
  while (active_.characters[last] == flushed_.characters[last]) --last;
  return last;
}

// With the right halves marked, a cell that a replaced wide glyph used to cover counts as changed.
void RowWriter::MarkRightHalves(Run line) {
  for (size_t cell = line.begin; cell < line.end; ++cell) {
    char16_t& character = active_.characters[cell];
    if (character == kRightHalf) character = u' ';
    if (IsWideGlyph(character) && cell + 1 < line.end) active_.characters[++cell] = kRightHalf;
  }
}

RowWriter::Run RowWriter::CharacterCovering(Run run, size_t cell) const {
  size_t begin = run.begin;
  for (;;) {
    const size_t end = begin + CellsOf(active_.characters[begin]);
    if (end > cell) return {begin, std::min(end, run.end)};
    begin = end;
  }
}

void RowWriter::Write(Run run) {
  const uint8_t attribute = active_.attributes[run.begin];
  if (sent_attribute_ != attribute) console_.SetAttribute(&console_, attribute);
  sent_attribute_ = attribute;
  if (cursor_cell_ != run.begin) {
    console_.SetCursorPosition(&console_, run.begin % columns_, run.begin / columns_);
  }

  std::array<char16_t, kMaxScreenColumns + 1> text{};
  size_t length = 0;
  for (size_t cell = run.begin; cell < run.end;) {
    const char16_t character = active_.characters[cell];
    cell += CellsOf(character);
    text[length++] = cell <= run.end ? character : u' ';
  }
  console_.OutputString(&console_, text.data());

  // Consoles disagree on how far a wide glyph moves the cursor.
  const bool all_narrow = length == run.end - run.begin;
  cursor_cell_ = all_narrow ? std::optional(run.end) : std::nullopt;
}

bool RowWriter::SameAttributes(Run run) const {
  const uint8_t* active = active_.attributes.data();
  return std::equal(active + run.begin, active + run.end, &flushed_.attributes[run.begin]);
}

size_t RowWriter::FirstChangedCharacter(Run run) const {
  const char16_t* active = active_.characters.data();
  const auto changed =
      std::mismatch(active + run.begin, active + run.end, &flushed_.characters[run.begin]);
  return static_cast<size_t>(changed.first - active);
}

}  // namespace textui
