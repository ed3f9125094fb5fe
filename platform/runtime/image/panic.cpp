#include "platform/runtime/panic.h"

#include <algorithm>

#include "base/services.h"
#include "protocols/console_control.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace platform {
namespace {

constexpr size_t kKeyPollMicroseconds = 20000;

// Until the front end has given its own words.
constinit char16_t advice[160] = u"Press any key to restart the computer.";

// Allocates nothing: the heap may be what failed.
void Print(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, const char16_t* text) {
  for (; console != nullptr && *text != 0; ++text) {
    const char16_t character[] = {*text, 0};
    console->OutputString(console, character);
  }
}

void Print(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, const char* text) {
  for (; console != nullptr && *text != 0; ++text) {
    const char16_t character[] = {static_cast<char16_t>(*text), 0};
    console->OutputString(console, character);
  }
}

void WaitForKey() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* keyboard = System().ConIn;
  if (keyboard == nullptr) return;
  // A stop may come from an event's notification, above the level at which keys are read. Nothing
  // runs on after it, so there is no level to go back to.
  Boot().RestoreTPL(TPL_APPLICATION);
  EFI_INPUT_KEY key{};
  // Keys pressed before the stop would restart at once.
  while (!IsError(keyboard->ReadKeyStroke(keyboard, &key))) {
  }
  while (IsError(keyboard->ReadKeyStroke(keyboard, &key))) Boot().Stall(kKeyPollMicroseconds);
}

}  // namespace

void SetPanicAdvice(std::u16string_view text) {
  const size_t length = std::min(text.size(), std::size(advice) - 1);
  std::copy_n(text.begin(), length, advice);
  advice[length] = 0;
}

void Panic(const char* message) {
  if (auto* control = Locate<CONSOLE_CONTROL_PROTOCOL>())
    control->SetMode(control, ConsoleMode::Text);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  Print(console, "\r\nKesto Setup has stopped: ");
  Print(console, message);
  Print(console, "\r\n");
  Print(console, advice);
  Print(console, "\r\n");
  WaitForKey();
  Runtime().ResetSystem(EfiResetWarm, EFI_ABORTED, 0, nullptr);
  for (;;) asm volatile("hlt");
}

}  // namespace platform
