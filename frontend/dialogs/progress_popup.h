#pragma once

// A progress box that its caller drives: each call draws it once and returns.

#include "protocols/post_manager.h"

namespace frontend {

// A null text keeps the one that was last shown. The cursor is hidden until the box is closed.
void OpenProgressPopup(const char16_t* title, const char16_t* message, uint64_t percent = 0);
void UpdateProgressPopup(const char16_t* title, const char16_t* message, uint64_t percent);
// Shows the main page.
void CloseProgressPopup();

// Stands in for the post manager's ShowTextBox while setup runs.
EFI_STATUS EFIAPI GuiShowTextBox(TextBoxOperation operation, const char16_t* title,
                                 const char16_t* message, const char16_t* legend, uint64_t percent,
                                 void** box, PostKey* key);

}  // namespace frontend
