#include "platform/runtime/panic.h"

#include "base/services.h"
#include "protocols/console_control.h"
#include "uefi/simple_text_output.h"

namespace platform {
namespace {

// Allocates nothing: the heap may be what failed.
void Print(const char* text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  for (; console != nullptr && *text != 0; ++text) {
    const char16_t character[] = {static_cast<char16_t>(*text), 0};
    console->OutputString(console, character);
  }
}

}  // namespace

void Panic(const char* message) {
  if (auto* control = Locate<CONSOLE_CONTROL_PROTOCOL>())
    control->SetMode(control, ConsoleMode::Text);
  Print("\r\nKesto Setup has stopped: ");
  Print(message);
  Print("\r\n");
  for (;;) asm volatile("hlt");
}

}  // namespace platform
