#pragma once

// The one question page of setup, and the message boxes that are made of it.

#include <functional>
#include <string>

#include "frontend/dialogs/modal.h"
#include "protocols/post_manager.h"

namespace frontend {

class Layout;
struct DialogShape;

// What the two buttons do. Unless a handler shows another page, the main page follows; Esc only
// shows that.
struct ConfirmAction {
  std::function<void()> confirmed = nullptr;
  std::function<void()> declined = nullptr;
};

// Shows the question with Ok and Cancel, and returns at once.
void ShowConfirmDialog(const PromptDescriptor& prompt, ConfirmAction action = {});
void ShowConfirmDialog(const std::u16string& title, const std::u16string& message,
                       ConfirmAction action = {});
// With a widget in place of the message.
void ShowConfirmDialog(const DialogShape& shape, const std::u16string& title, const Layout& content,
                       ConfirmAction action = {});

// These wait for the answer and then show the main page. BoxType::Ok has one button, YesNo has Yes
// and No, every other type Ok and Cancel. They return kChoiceOk for the first button, and
// kChoiceCancel for the second and for Esc.
uint8_t ShowPromptDialog(const std::u16string& title, const std::u16string& message, BoxType type,
                         EarlyInput early = EarlyInput::Kept);
uint8_t ShowMessageBoxIdText(StringId title, const std::u16string& message,
                             BoxType type = BoxType::Ok, EarlyInput early = EarlyInput::Kept);
uint8_t ShowMessageBoxByIds(StringId title, StringId message, BoxType type = BoxType::Ok,
                            EarlyInput early = EarlyInput::Kept);

// Stands in for the post manager's ShowMessageBox while setup runs.
EFI_STATUS EFIAPI GuiShowMessageBox(const char16_t* title, const char16_t* message, BoxType type,
                                    uint8_t* choice);

}  // namespace frontend
