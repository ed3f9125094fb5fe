#include "textui/screen/text_console.h"

#include "base/services.h"
#include "protocols/console_control.h"

namespace textui {

ScopedTextConsole::ScopedTextConsole() {
  auto* control = Locate<CONSOLE_CONTROL_PROTOCOL>();
  ConsoleMode mode = ConsoleMode::Text;
  if (control == nullptr || IsError(control->GetMode(control, &mode, nullptr, nullptr)) ||
      mode == ConsoleMode::Text || IsError(control->SetMode(control, ConsoleMode::Text))) {
    return;
  }
  switched_ = control;
  unseen_text_ = SaveScreen();
  ForgetFlushedScreen();  // Whatever was flushed in graphics mode never arrived.
}

ScopedTextConsole::~ScopedTextConsole() {
  if (switched_ == nullptr) return;
  switched_->SetMode(switched_, ConsoleMode::Graphics);
  // The pop-up must not turn up again when the text screen is shown later.
  if (unseen_text_) ActiveScreen() = *unseen_text_;
}

}  // namespace textui
