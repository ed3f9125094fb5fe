#pragma once

#include "base/result.h"
#include "protocols/key_code.h"

namespace platform {

// The key-code protocol of the console-input handle; null when there is no key source.
KEY_CODE_PROTOCOL* KeySource();

// One key, without waiting: EFI_NOT_READY when none is there (a lone modifier is none), and
// EFI_UNSUPPORTED without a key source.
Result<KeyRecord> ReadKeyCode();

// Whether a key's shift state is the wanted one. Where `wanted` names both keys of a modifier
// pair, either of them will do.
bool MatchKeyShiftState(uint32_t state, uint32_t wanted);

}  // namespace platform
