// The entry point of every firmware image.

#include <span>

#include "base/resident.h"
#include "base/services.h"
#include "platform/runtime/image/heap.h"
#include "platform/runtime/image_entry.h"

namespace {

// An ELF relocation. The image converter accepts only the kind that adds the load address.
struct Relocation {
  uint64_t offset;
  uint64_t kind;
  uint64_t addend;
};

using Constructor = void (*)();

}  // namespace

// From image.ld. Hidden, so that they are addressed relative to the code, before relocation too.
#pragma GCC visibility push(hidden)
extern "C" uint8_t image_base[];
extern "C" const Relocation relocations_start[], relocations_end[];
extern "C" const Constructor init_array_start[], init_array_end[];
#pragma GCC visibility pop

extern "C" EFI_STATUS EFIAPI ImageStart(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  for (const Relocation& relocation : std::span(relocations_start, relocations_end)) {
    if (relocation.kind == 0) continue;
    *reinterpret_cast<uint8_t**>(image_base + relocation.offset) = image_base + relocation.addend;
  }
  asm volatile("" ::: "memory");

  SetSystemTable(system);
  for (const Constructor construct : std::span(init_array_start, init_array_end)) construct();

  const EFI_STATUS status = ImageMain(image);
  if (IsError(status)) {
    ReleaseResidents();
    platform::ReleaseHeap();
  }
  return status;
}
