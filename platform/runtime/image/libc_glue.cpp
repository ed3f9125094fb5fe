// What Debian's archives expect from the GNU C library and musl does not have, or has only on
// Linux.

#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "platform/runtime/panic.h"

using platform::Panic;

namespace {

void CheckFits(size_t size, size_t capacity) {
  if (size > capacity) Panic("a library overran a buffer");
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {

int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);
[[noreturn]] void longjmp(void* target, int value);

[[noreturn]] void abort() { Panic("a library gave up"); }
[[noreturn]] void __stack_chk_fail() { Panic("a library overran its stack frame"); }
[[noreturn]] void __assert_fail(const char* condition, const char* /*file*/, unsigned /*line*/,
                                const char* /*function*/) {
  Panic(condition);
}

char* getenv(const char* /*name*/) { return nullptr; }

// There is one processor, and the libraries run with interrupts masked.
int pthread_mutex_init(void* /*mutex*/, const void* /*attributes*/) { return 0; }
int pthread_mutex_destroy(void* /*mutex*/) { return 0; }
int pthread_mutex_lock(void* /*mutex*/) { return 0; }
int pthread_mutex_unlock(void* /*mutex*/) { return 0; }
int pthread_mutexattr_init(void* /*attributes*/) { return 0; }
int pthread_mutexattr_settype(void* /*attributes*/, int /*type*/) { return 0; }
int pthread_mutexattr_destroy(void* /*attributes*/) { return 0; }

void* __memcpy_chk(void* destination, const void* source, size_t size, size_t capacity) {
  CheckFits(size, capacity);
  return memcpy(destination, source, size);
}

void* __memmove_chk(void* destination, const void* source, size_t size, size_t capacity) {
  CheckFits(size, capacity);
  return memmove(destination, source, size);
}

void* __memset_chk(void* destination, int value, size_t size, size_t capacity) {
  CheckFits(size, capacity);
  return memset(destination, value, size);
}

int __vsnprintf_chk(char* buffer, size_t size, int /*flag*/, size_t capacity, const char* format,
                    va_list arguments) {
  CheckFits(size, capacity);
  return vsnprintf(buffer, size, format, arguments);
}

int __snprintf_chk(char* buffer, size_t size, int flag, size_t capacity, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = __vsnprintf_chk(buffer, size, flag, capacity, format, arguments);
  va_end(arguments);
  return length;
}

[[noreturn]] void __longjmp_chk(void* target, int value) { longjmp(target, value); }

// Diagnostics for a terminal that is not there.
int __fprintf_chk(void* /*stream*/, int /*flag*/, const char* /*format*/, ...) { return 0; }
int __printf_chk(int /*flag*/, const char* /*format*/, ...) { return 0; }

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
