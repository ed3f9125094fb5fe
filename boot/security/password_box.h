#pragma once

// The text-mode pieces of a password prompt. A presenter, when there is one, draws them instead.

#include <optional>
#include <span>
#include <string_view>

#include "uefi/types.h"

namespace boot {

// The cell at which the entry field starts.
struct EntryPosition {
  size_t column = 0;
  size_t row = 0;
};

// Takes the screen over for a box with `width` columns inside.
EntryPosition ShowPasswordBox(std::u16string_view title, size_t width);

// Shows a message in place of the entry field. While tries are left it waits for Enter.
void ShowPasswordError(size_t width, std::u16string_view message, EntryPosition at,
                       size_t tries_left);

// Reads up to buffer.size() - 1 characters; the rest of the buffer is zero. EFI_ABORTED after Esc.
EFI_STATUS ReadMaskedPassword(std::span<char16_t> buffer, EntryPosition at);

// Discards the keys that were typed ahead.
void ResetConsoleInput();

}  // namespace boot
