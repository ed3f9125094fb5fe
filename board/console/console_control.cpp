/*
 * Offers a protocol that turns the text console's drawing on and off and locks the keyboard.
 * SetMode to graphics swaps three function pointers in the system table's ConOut for one that does
 * nothing; going back to text destroys the object that holds the swap and restores the screen
 * mode. Whether that object exists is the only record of the current mode, and GetMode answers
 * from it. The key lock itself is kept by the key-code functions.
 */
#include "board/console/console_control.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/console/key_codes.h"
#include "protocols/console_control.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_text_output.h"

namespace board {
namespace {

using TextOutput = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

// The parameter pack is deduced from the pointer that the function is assigned to, so one template
// fits three signatures.
template <typename... Args>
EFI_STATUS EFIAPI DrawNothing(TextOutput* /*self*/, Args... /*args*/) {
  // Reports success so that code which prints while graphics are shown does not take the silence
  // for a failed console.
  return EFI_SUCCESS;
}

// The console's drawing operations, switched off for as long as this lives.
struct SilencedConsole {
  explicit SilencedConsole(TextOutput& console)
      : output(console.OutputString, DrawNothing),
        clear(console.ClearScreen, DrawNothing),
        cursor(console.EnableCursor, DrawNothing) {}

  ScopedValue<decltype(TextOutput::OutputString)> output;
  ScopedValue<decltype(TextOutput::ClearScreen)> clear;
  ScopedValue<decltype(TextOutput::EnableCursor)> cursor;
};

struct ConsoleControl {
  CONSOLE_CONTROL_PROTOCOL protocol{};
  std::optional<SilencedConsole> silenced;
  // The graphics mode that the text console was laid out for.
  uint32_t text_screen_mode = 0;
};

ConsoleControl& State() { return Resident<ConsoleControl>(); }

bool HasGraphics() { return Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr; }

void ResumeText() {
  // Asking for text while text is already active leaves the graphics mode alone.
  if (!State().silenced) return;
  State().silenced.reset();
  auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  // The mode may have been changed while graphics were shown, and the text console's layout fits
  // only the mode it was silenced in.
  if (graphics != nullptr && graphics->Mode->Mode != State().text_screen_mode) {
    graphics->SetMode(graphics, State().text_screen_mode);
  }
}

EFI_STATUS EFIAPI GetMode(CONSOLE_CONTROL_PROTOCOL* /*self*/, ConsoleMode* mode,
                          bool* graphics_exists, bool* std_in_locked) {
  if (mode != nullptr) *mode = State().silenced ? ConsoleMode::Graphics : ConsoleMode::Text;
  if (graphics_exists != nullptr) *graphics_exists = HasGraphics();
  if (std_in_locked != nullptr) *std_in_locked = KeysLocked();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(CONSOLE_CONTROL_PROTOCOL* /*self*/, ConsoleMode mode) {
  if (mode == ConsoleMode::Text) {
    ResumeText();
    return EFI_SUCCESS;
  }
  if (mode != ConsoleMode::Graphics) return EFI_INVALID_PARAMETER;
  if (!HasGraphics()) return EFI_UNSUPPORTED;

  TextOutput* console = System().ConOut;
  // A second request for graphics must not get here, or the saved mode would be overwritten with
  // whatever mode is set by then.
  if (console != nullptr && !State().silenced) {
    // The cursor has to go first: once the console is silenced, EnableCursor does nothing and a
    // visible cursor would stay on the screen.
    console->EnableCursor(console, false);
    State().silenced.emplace(*console);
    State().text_screen_mode = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Mode->Mode;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(CONSOLE_CONTROL_PROTOCOL* /*self*/, const char16_t* password) {
  if (password == nullptr) return EFI_INVALID_PARAMETER;
  // An empty password locks nothing, since KeysLocked takes an empty password for unlocked.
  LockKeys(password);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartConsoleControl() {
  State().protocol = {GetMode, SetMode, LockStdIn};
  return Publish(&State().protocol).status();
}

}  // namespace board
