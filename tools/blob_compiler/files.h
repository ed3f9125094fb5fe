#pragma once

#include <string>

#include "base/bytes.h"

namespace blob_compiler {

// Prints "origin: message" and ends the program.
[[noreturn]] void Fail(const std::string& origin, const std::string& message);

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, ByteSpan bytes);

}  // namespace blob_compiler
