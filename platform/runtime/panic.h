#pragma once

#include <string_view>

namespace platform {

// Stops the machine with a message, and restarts it at the next key. For states that no caller
// could recover from.
[[noreturn]] void Panic(const char* message);

// What the stop message ends with, in the user's language. It is copied into a buffer of its own
// now, because a stop may come when no memory is left.
void SetPanicAdvice(std::u16string_view advice);

}  // namespace platform
