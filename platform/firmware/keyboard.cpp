#include "platform/firmware/keyboard.h"

#include "base/services.h"

namespace platform {
namespace {

constexpr uint32_t kShiftStateValid = 0x80000000;
// Right and left key of shift, control, alt and logo.
constexpr uint32_t kModifierPairs[] = {0x03, 0x0C, 0x30, 0xC0};

}  // namespace

KEY_CODE_PROTOCOL* KeySource() { return ProtocolOn<KEY_CODE_PROTOCOL>(System().ConsoleInHandle); }

Result<KeyRecord> ReadKeyCode() {
  KEY_CODE_PROTOCOL* source = KeySource();
  if (source == nullptr) return Error(EFI_UNSUPPORTED);
  return ReadKeyCode(*source);
}

Result<KeyRecord> ReadKeyCode(KEY_CODE_PROTOCOL& source) {
  KeyRecord key;
  if (IsError(source.ReadKey(&source, &key)) || key.IsModifierOnly()) return Error(EFI_NOT_READY);
  return key;
}

bool MatchKeyShiftState(uint32_t state, uint32_t wanted) {
  for (const uint32_t pair : kModifierPairs) {
    if ((wanted & pair) == pair && (state & pair) != 0) state |= pair;
  }
  return (state | kShiftStateValid) == (wanted | kShiftStateValid);
}

bool IsKey(const KeyRecord& key, uint16_t scan_code, char16_t character, uint32_t shift_state) {
  return key.scan_code == scan_code && key.character == character &&
         MatchKeyShiftState(key.shift_state, shift_state);
}

}  // namespace platform
