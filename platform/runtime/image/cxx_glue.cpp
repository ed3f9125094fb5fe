// What the C++ library expects from a runtime, for an image without exceptions, threads or exit.

#include <new>

#include "platform/runtime/panic.h"

using platform::Panic;

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
namespace std {

const nothrow_t nothrow{};

void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("an array is too long"); }
void __throw_bad_function_call() { Panic("an empty function was called"); }
void __throw_length_error(const char* what) { Panic(what); }
void __throw_logic_error(const char* what) { Panic(what); }
void __throw_invalid_argument(const char* what) { Panic(what); }
void __throw_out_of_range(const char* what) { Panic(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Panic(what); }
void terminate() noexcept { Panic("terminated"); }

}  // namespace std

extern "C" {

char __libc_single_threaded = 1;
void* __dso_handle = nullptr;

void __cxa_pure_virtual() { Panic("a pure virtual function was called"); }
int __cxa_atexit(void (* /*destroy*/)(void*), void* /*object*/, void* /*image*/) { return 0; }

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
