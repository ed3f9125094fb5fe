#pragma once

#include <deque>
#include <string_view>

#include "protocols/key_code.h"
#include "tests/host_firmware/calls.h"
#include "uefi/simple_text_input_ex.h"

namespace host {

class Firmware;

// A key stroke: a character (u'a', CHAR_TAB) or a scan code (SCAN_F10), told apart by their types.
struct Key {
  constexpr Key(char16_t character) { record.character = character; }
  constexpr Key(uint16_t scan_code) { record.scan_code = scan_code; }
  constexpr Key(const KeyRecord& whole) : record(whole) {}

  // With EFI_LEFT_CONTROL_PRESSED and the like held down.
  constexpr Key With(uint32_t modifiers) const {
    Key key = *this;
    key.record.shift_state |= modifiers;
    return key;
  }

  KeyRecord record{.shift_state = EFI_SHIFT_STATE_VALID, .toggle_state = EFI_TOGGLE_STATE_VALID};
};

inline constexpr Key kEnter = CHAR_CARRIAGE_RETURN;

// The console input: one queue of keys behind both standard protocols.
class Keyboard {
 public:
  explicit Keyboard(Firmware& firmware);

  // Puts keys in the queue at once, without running anything. See also Firmware::Press.
  void Queue(Key key) { keys_.push_back(key.record); }
  void Queue(std::u16string_view text);
  // For code that first throws away the keys that are waiting.
  void QueueAfter(uint64_t milliseconds, Key key);
  size_t waiting() const { return keys_.size(); }

  // Also offers the queue through the key-code protocol, as a board would.
  void InstallKeyCodes();

  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* protocol() { return &simple_; }
  EFI_HANDLE handle() const { return handle_; }

 private:
  EFI_STATUS Reset(bool extended);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* key);
  EFI_STATUS SetState(const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS ReadKey(KeyRecord* key);

  Firmware& firmware_;
  Interface<EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Keyboard> simple_{this};
  Interface<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Keyboard> extended_{this};
  Interface<KEY_CODE_PROTOCOL, Keyboard> key_codes_{this};
  EFI_HANDLE handle_ = nullptr;
  EFI_KEY_TOGGLE_STATE locks_ = 0;
  std::deque<KeyRecord> keys_;
};

}  // namespace host
