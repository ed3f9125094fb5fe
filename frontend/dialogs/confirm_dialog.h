#pragma once

// The one question page of setup, and the message boxes that are made of it.

#include <functional>
#include <string>

#include "frontend/tree/layout_node.h"
#include "protocols/post_manager.h"

namespace frontend {

// What the two buttons do. Each has to show the page that comes next; a missing one shows the main
// page, and so does Esc.
struct ConfirmAction {
  std::function<void()> confirmed = nullptr;
  std::function<void()> declined = nullptr;
};

// Shows the question with Ok and Cancel, and returns at once.
void ShowConfirmDialog(const PromptDescriptor& prompt, ConfirmAction action = {});
void ShowConfirmDialog(const std::u16string& title, const std::u16string& message,
                       ConfirmAction action = {});

// These wait for the answer and then show the main page. BoxType::Ok has one button, YesNo has Yes
// and No, every other type Ok and Cancel. They return kChoiceOk for the first button, and
// kChoiceCancel for the second and for Esc.
uint8_t ShowPromptDialog(const std::u16string& title, const std::u16string& message, BoxType type);
uint8_t ShowMessageBoxIdText(StringId title, const std::u16string& message,
                             BoxType type = BoxType::Ok);
uint8_t ShowMessageBoxByIds(StringId title, StringId message, BoxType type = BoxType::Ok);

// Stands in for the post manager's ShowMessageBox while setup runs.
EFI_STATUS EFIAPI GuiShowMessageBox(const char16_t* title, const char16_t* message, BoxType type,
                                    uint8_t* choice);

}  // namespace frontend
