#pragma once

#include "textui/popups/message_services.h"

namespace boot {

// Asks with a text box, unless there is no prompt.
inline bool Confirmed(const PromptDescriptor* prompt) {
  return prompt == nullptr || textui::RunMessageBoxModal(*prompt, BoxType::YesNo) == kChoiceYes;
}

}  // namespace boot
