#pragma once

#include "textui/screen/screen.h"

struct CONSOLE_CONTROL_PROTOCOL;

namespace textui {

// Lets text reach a screen that was left to graphics, for as long as this lives. A pop-up that
// waits for keys needs that: unseen behind the logo, it would look like a hang.
class ScopedTextConsole {
 public:
  ScopedTextConsole();
  ScopedTextConsole(const ScopedTextConsole&) = delete;
  ScopedTextConsole& operator=(const ScopedTextConsole&) = delete;
  ~ScopedTextConsole();

 private:
  CONSOLE_CONTROL_PROTOCOL* switched_ = nullptr;
  SavedScreen unseen_text_;
};

}  // namespace textui
