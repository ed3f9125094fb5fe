#pragma once

#include <string_view>

#include "uefi/status.h"

namespace board {

// Publishes the key-code protocol on the console-input handle, on top of text input ex.
EFI_STATUS StartKeyCodes();

// Swallows every key until the password has been typed.
void LockKeys(std::u16string_view password);
bool KeysLocked();

}  // namespace board
