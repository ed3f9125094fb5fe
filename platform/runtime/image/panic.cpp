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
constinit char16_t out_of_memory[160] =
    u"Kesto Setup has stopped: there is not enough memory left.";
constinit char16_t advice[160] = u"Press any key to restart the computer.";

template <size_t kSize>
void Keep(std::u16string_view text, char16_t (&buffer)[kSize]) {
  const size_t length = std::min(text.size(), kSize - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = 0;
}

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

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* TextConsole() {
  if (auto* control = Locate<CONSOLE_CONTROL_PROTOCOL>())
    control->SetMode(control, ConsoleMode::Text);
  return System().ConOut;
}

[[noreturn]] void AdviseAndRestart(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  Print(console, "\r\n");
  Print(console, advice);
  Print(console, "\r\n");
  WaitForKey();
  Runtime().ResetSystem(EfiResetWarm, EFI_ABORTED, 0, nullptr);
  for (;;) asm volatile("hlt");
}

}  // namespace

void SetPanicWords(std::u16string_view out_of_memory_text, std::u16string_view advice_text) {
  Keep(out_of_memory_text, out_of_memory);
  Keep(advice_text, advice);
}

void Panic(const char* message) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = TextConsole();
  Print(console, "\r\nKesto Setup has stopped: ");
  Print(console, message);
  AdviseAndRestart(console);
}

void PanicForWantOfMemory() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = TextConsole();
  Print(console, "\r\n");
  Print(console, out_of_memory);
  AdviseAndRestart(console);
}

}  // namespace platform
