#pragma once

#include <optional>
#include <string>

#include "uefi/types.h"

namespace frontend {

// Lets the user edit the text, and then shows the main page. Nothing when the user cancelled.
std::optional<std::u16string> AskForText(const std::u16string& title, const std::u16string& prompt,
                                         const std::u16string& text, size_t max_length);

// The same for other drivers. `text` has room for `max_length` characters and the terminator. A
// null `strings` keeps the title and the prompt of the call before.
EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt,
                               char16_t* text, size_t max_length);

}  // namespace frontend
