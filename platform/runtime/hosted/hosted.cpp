// The runtime of a Linux program, where the libraries are at home and need no guard.

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/library_guard.h"
#include "platform/runtime/panic.h"

namespace platform {

LibraryGuard::LibraryGuard() = default;
LibraryGuard::~LibraryGuard() = default;

void Panic(const char* message) {
  std::fprintf(stderr, "panic: %s\n", message);
  std::abort();
}

void SetPanicAdvice(std::u16string_view /*advice*/) {}

}  // namespace platform
