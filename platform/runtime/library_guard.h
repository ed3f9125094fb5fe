#pragma once

#include <cstdint>

namespace platform {

// Must be alive around every call into cairo, pixman, FreeType, libpng, zlib, liblzma and the C
// library's maths. They were compiled for Linux: they keep data below the stack pointer, where a
// firmware interrupt would overwrite it, and they read thread data through %fs. The guard masks
// interrupts and points %fs at the image's own thread block. Guards nest, and inner ones are cheap.
//
// Timers stand still meanwhile, so long work takes one guard for each slice. The build checks that
// a function which calls such a library constructs a guard, or is reached only from ones that do.
class LibraryGuard {
 public:
  LibraryGuard();
  LibraryGuard(const LibraryGuard&) = delete;
  LibraryGuard& operator=(const LibraryGuard&) = delete;
  ~LibraryGuard();

 private:
  bool interrupts_were_enabled_ = false;
};

}  // namespace platform
