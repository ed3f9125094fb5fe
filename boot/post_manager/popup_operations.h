#pragma once

#include "protocols/post_manager.h"

// The post manager's pop-ups on the text screen. These check what another driver passed, and
// translate between the protocol's arguments and the text UI's.
namespace boot::text_popups {

EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* message, BoxType type,
                          uint8_t* choice);
EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* message, size_t seconds,
                       EFI_EVENT* timer);
EFI_STATUS ShowPostMenu(EFI_HII_HANDLE strings, uint16_t title, uint16_t help, PostMenuItem* items,
                        uint16_t count, uint16_t* selected);
EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend,
                            BoxStyle style, BoxType type, const uint16_t* buttons,
                            uint16_t button_count, const PostKey* hot_keys, uint16_t hot_key_count,
                            uint8_t* choice, PostKey* key);
EFI_STATUS ShowTextBox(TextBoxOperation operation, const char16_t* title, const char16_t* message,
                       const char16_t* legend, uint64_t percent, void** box, PostKey* key);
EFI_STATUS ShowTextEntry(EFI_HII_HANDLE strings, uint16_t title, TextEntryField* fields,
                         uint16_t count, TextEntryCheck check);

}  // namespace boot::text_popups
