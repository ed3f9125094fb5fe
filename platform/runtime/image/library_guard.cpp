#include "platform/runtime/library_guard.h"

#include <cstddef>

#include "platform/runtime/image/interrupts.h"

namespace platform {
namespace {

constexpr uint32_t kFsBaseMsr = 0xC0000100;

// What the libraries find through %fs: thread-local variables below the base; at the base its own
// address; above it the stack protector's canary and the C library's thread record.
struct alignas(64) ThreadBlock {
  uint8_t thread_locals[0x400];
  void* self;
  uint8_t thread_record[0x200];
};

constinit ThreadBlock thread_block{};
constinit unsigned depth = 0;
constinit uint64_t firmware_fs_base = 0;

// Not through platform/hardware: a board must not get to simulate this register.
uint64_t ReadFsBase() {
  uint32_t low = 0;
  uint32_t high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(kFsBaseMsr));
  return uint64_t{high} << 32 | low;
}

void WriteFsBase(uint64_t base) {
  asm volatile("wrmsr"
               :
               : "c"(kFsBaseMsr), "a"(static_cast<uint32_t>(base)),
                 "d"(static_cast<uint32_t>(base >> 32))
               : "memory");
}

}  // namespace

LibraryGuard::LibraryGuard() : interrupts_were_enabled_(MaskInterrupts()) {
  if (depth++ != 0) return;
  firmware_fs_base = ReadFsBase();
  thread_block.self = &thread_block.self;
  WriteFsBase(reinterpret_cast<uint64_t>(&thread_block.self));
}

LibraryGuard::~LibraryGuard() {
  if (--depth == 0) WriteFsBase(firmware_fs_base);
  SetInterrupts(interrupts_were_enabled_);
}

}  // namespace platform
