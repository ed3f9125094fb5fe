/*
 * Hands out keystrokes from the console's extended text input as key records, unless a password
 * lock is on. While it is on, ReadKey still takes keys from the input but gives them only to
 * TryUnlock, which lifts the lock once the password has been typed. A non-empty unlock password is
 * itself the lock flag.
 */
#include "board/console/key_codes.h"

#include <string>

#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/response_probe.h"
#include "protocols/key_code.h"
#include "uefi/simple_text_input_ex.h"

namespace board {
namespace {

struct Keyboard {
  KEY_CODE_PROTOCOL protocol{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input = nullptr;
  std::u16string unlock_password;
  std::u16string typed_while_locked;
};

Keyboard& State() { return Resident<Keyboard>(); }

void TryUnlock(char16_t character) {
  Keyboard& keyboard = State();
  std::u16string& typed = keyboard.typed_while_locked;
  typed.push_back(character);
  // Keeps only the latest characters, as many as the password has, so wrong keys before it do no
  // harm. With the password "ab", typing x, a, b gives "x", "xa", "ab", and the last one unlocks.
  if (typed.size() > keyboard.unlock_password.size()) typed.erase(0, 1);
  if (typed == keyboard.unlock_password) LockKeys({});
}

EFI_STATUS EFIAPI Reset(KEY_CODE_PROTOCOL* /*self*/, bool extended_verification) {
  return State().input->Reset(State().input, extended_verification);
}

EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL* /*self*/, KeyRecord* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA stroke{};
  TRY(State().input->ReadKeyStrokeEx(State().input, &stroke));
  if (KeysLocked()) {
    TryUnlock(stroke.Key.UnicodeChar);
    // The key that completes the password is swallowed too, so its character never reaches the
    // reader.
    return EFI_NOT_READY;
  }
  *key = {.scan_code = stroke.Key.ScanCode,
          .character = stroke.Key.UnicodeChar,
          .shift_state = stroke.KeyState.KeyShiftState,
          .toggle_state = stroke.KeyState.KeyToggleState};
  NoteKeyRead(key->scan_code, key->character);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartKeyCodes() {
  Keyboard& keyboard = State();
  keyboard.input = TRY(RequireOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(System().ConsoleInHandle));
  // The input's own wait event is passed on, so it also fires for keys that ReadKey then swallows.
  keyboard.protocol = {Reset, ReadKey, keyboard.input->WaitForKeyEx};
  return Publish(&keyboard.protocol, System().ConsoleInHandle).status();
}

void LockKeys(std::u16string_view password) {
  State().unlock_password = password;
  State().typed_while_locked.clear();
}

bool KeysLocked() { return !State().unlock_password.empty(); }

}  // namespace board
