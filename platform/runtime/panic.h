#pragma once

namespace platform {

// Stops the machine with a message. For states that no caller could recover from.
[[noreturn]] void Panic(const char* message);

}  // namespace platform
