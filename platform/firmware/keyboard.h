#pragma once

#include "base/result.h"
#include "protocols/key_code.h"

namespace platform {

// The key-code protocol of the console-input handle; null when there is no key source.
KEY_CODE_PROTOCOL* KeySource();

// One key, without waiting: EFI_NOT_READY when none is there (a lone modifier is none), and
// EFI_UNSUPPORTED without a key source.
Result<KeyRecord> ReadKeyCode();
Result<KeyRecord> ReadKeyCode(KEY_CODE_PROTOCOL& source);

// Whether a key's shift state is the wanted one. Where `wanted` names both keys of a modifier
// pair, either of them will do.
bool MatchKeyShiftState(uint32_t state, uint32_t wanted);

// Whether the key is the one that a table row names: its scan code, its character (0 for none)
// and its shift state, as MatchKeyShiftState reads it. Every key table is matched so.
bool IsKey(const KeyRecord& key, uint16_t scan_code, char16_t character, uint32_t shift_state);

}  // namespace platform
