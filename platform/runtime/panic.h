#pragma once

#include <string_view>

namespace platform {

// Stops the machine with a message, and restarts it at the next key. For states that no caller
// could recover from.
[[noreturn]] void Panic(const char* message);

// Stops the machine because memory ran out, with the words given beforehand, and restarts it at
// the next key.
[[noreturn]] void PanicForWantOfMemory();

// What a stop for want of memory says, and the advice that every stop ends with, in the user's
// language. They are copied into buffers of their own now, because such a stop comes when no memory
// is left. Until they are given, both are English.
void SetPanicWords(std::u16string_view out_of_memory, std::u16string_view advice);

}  // namespace platform
