#include "boot/security/password_box.h"

#include <algorithm>

#include "boot/logo/graphics_mode.h"
#include "boot/post/post_screen.h"
#include "boot/post_manager/presenter.h"
#include "engine/hooks/hooks.h"
#include "platform/firmware/keyboard.h"
#include "textui/screen/draw.h"
#include "textui/screen/post_text.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

using textui::SaturatingSub;

constexpr uint8_t kBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;
constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
constexpr size_t kBoxHeight = 5;
constexpr size_t kKeyPollMicroseconds = 1000;

// Prompts also run from notifications, where waiting on the key event is not allowed.
Result<KeyRecord> PollForKey() {
  for (;;) {
    auto key = platform::ReadKeyCode();
    if (key.status() != EFI_NOT_READY) return key;
    Boot().Stall(kKeyPollMicroseconds);
  }
}

// Shows the rows, and keeps POST text from scrolling through only a part of them.
void ShowRows(size_t first, size_t last) {
  textui::PostTextRegion& region = textui::PostText();
  region.top_row = std::min(region.top_row, first);
  region.bottom_row = std::max(region.bottom_row, last);
  textui::MarkLinesDirty(first, last);
  textui::FlushDirtyLines();
}

void DrawField(EntryPosition at, size_t length, size_t width) {
  textui::DrawRepeated(at.column, at.row, length, u'*', kFieldAttribute);
  textui::DrawRepeated(at.column + length, at.row, width - length, u' ', kFieldAttribute);
  textui::MarkLinesDirty(at.row, at.row);
  textui::FlushDirtyLines();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut) {
    console->SetCursorPosition(console, at.column + std::min(length, width - 1), at.row);
    console->EnableCursor(console, true);
  }
}

EFI_STATUS EditField(std::span<char16_t> buffer, EntryPosition at) {
  const size_t max_length = buffer.size() - 1;
  for (size_t length = 0;;) {
    DrawField(at, length, max_length);
    const KeyRecord key = TRY(PollForKey());
    if (key.character == CHAR_CARRIAGE_RETURN) return EFI_SUCCESS;
    if (key.character == CHAR_NULL && key.scan_code == SCAN_ESC) return EFI_ABORTED;
    if (key.character == CHAR_NULL && key.scan_code == SCAN_NULL)
      engine::CallHooks(engine::HOOK_INVALID_KEY);
    if (key.character == CHAR_BACKSPACE && length > 0) buffer[--length] = 0;
    if (key.character >= u' ' && key.character <= u'~' && length < max_length)
      buffer[length++] = key.character;
  }
}

}  // namespace

EntryPosition ShowPasswordBox(std::u16string_view title, size_t width) {
  if (const auto presenter = ExportEngineDataToOverride()) {
    EntryPosition at;
    (*presenter)->ShowPasswordBox(width, kBoxHeight, &at.column, &at.row);
    return at;
  }

  SetConsoleMode(ConsoleMode::Text);
  MatchConsoleGeometry();
  textui::ClearGraphicsScreen();
  textui::ClearScreen();

  const size_t columns = textui::ScreenColumns();
  const size_t wanted_width = std::max(width + 4, textui::TextColumns(title) + 6);
  const size_t box_width = std::min(wanted_width, columns - 2);
  const size_t title_lines = (wanted_width + box_width - 1) / box_width;
  const textui::CellRect box{SaturatingSub(columns, box_width + 2) / 2,
                             SaturatingSub(textui::ScreenRows(), kBoxHeight) / 2, box_width,
                             title_lines + kBoxHeight - 1};
  textui::DrawWindow(box, kBoxAttribute, textui::Border::Single, textui::Shadow::None);
  textui::DrawWrappedText(box.left + 2, box.top, box_width - 3, title_lines, title, kBoxAttribute);
  ShowRows(box.top, box.bottom() - 1);
  return {(columns - box_width) / 2 + 1, box.top + title_lines + 1};
}

void ShowPasswordError(size_t width, std::u16string_view message, EntryPosition at,
                       size_t tries_left) {
  if (const auto presenter = ExportEngineDataToOverride()) {
    (*presenter)->ShowPasswordError(at.column, at.row, width, 1, tries_left);
    return;
  }

  textui::FillScreenRect({at.column, at.row, width, 1}, kBoxAttribute);
  textui::DrawTextAt(at.column, at.row, message, kBoxAttribute);
  ShowRows(SaturatingSub(at.row, 2), at.row + 2);
  if (tries_left == 0) return;

  while (const auto key = PollForKey()) {
    if (key->character == CHAR_CARRIAGE_RETURN) break;
  }
  textui::DrawRepeated(at.column, at.row, textui::TextColumns(message), u' ', kBoxAttribute);
  ShowRows(at.row, at.row);
}

EFI_STATUS ReadMaskedPassword(std::span<char16_t> buffer, EntryPosition at) {
  std::fill(buffer.begin(), buffer.end(), 0);
  const auto presenter = ExportEngineDataToOverride();
  const EFI_STATUS status =
      presenter
          ? (*presenter)->ReadMaskedPassword(buffer.data(), buffer.size() - 1, at.column, at.row)
          : EditField(buffer, at);
  ResetConsoleInput();
  const auto end =
      IsError(status) ? buffer.begin() : std::find(buffer.begin(), buffer.end() - 1, 0);
  std::fill(end, buffer.end(), 0);
  return status;
}

void ResetConsoleInput() {
  if (EFI_SIMPLE_TEXT_INPUT_PROTOCOL* keyboard = System().ConIn) keyboard->Reset(keyboard, false);
}

}  // namespace boot
