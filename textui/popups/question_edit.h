#pragma once

// Typing the answer to a string or password question in a pop-up. Both calls return when it closes:
// with success and the new text, or with EFI_UNSUPPORTED after Esc.

#include <string>

#include "engine/model/control_record.h"

namespace textui {

// Starts from `text`, under the question's prompt.
EFI_STATUS AskStringText(const engine::ControlRecord& question, std::u16string& text);

// Starts empty, and masks what is typed.
EFI_STATUS AskPasswordText(const engine::ControlRecord& question, StringId title,
                           std::u16string& text);

}  // namespace textui
