// The malloc family and operator new, on the boot-services pool.
//
// A pool call costs two TPL changes and a list search, and most blocks are small and short-lived.
// Those are cut from slabs and recycled through one free list a size. While a screen is up, a few
// freed large blocks are kept for the next request that they fit (see KeptBlocks).

#include "platform/runtime/image/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/services.h"
#include "platform/runtime/image/interrupts.h"
#include "platform/runtime/kept_blocks.h"
#include "platform/runtime/panic.h"

namespace platform {
namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kLargestSmallBlock = 1024;
constexpr size_t kSlabSize = 64 * 1024;
constexpr size_t kLargestBlock = size_t{1} << 40;

// Stands before every block.
struct alignas(kAlignment) Header {
  size_t capacity;
  union {
    void* pool_memory;  // Of a large block.
    Header* next;       // Of a free small block, or of a slab.
  };
};

struct Heap {
  Header* free_lists[kLargestSmallBlock / kAlignment + 1];
  Header* slabs;
  uint8_t* unused;
  size_t unused_size;
  KeptBlocks kept;
};

constinit Heap heap{};

// Event notifications allocate too, so the lists change only with interrupts masked. The pool
// services switch interrupts on as they restore the TPL; this also puts the caller's flag back.
class Critical {
 public:
  Critical() : were_enabled_(MaskInterrupts()) {}
  ~Critical() { SetInterrupts(were_enabled_); }

 private:
  bool were_enabled_;
};

Header* AllocateLarge(size_t capacity) {
  const Critical critical;
  if (const auto kept = heap.kept.Take(capacity)) return static_cast<Header*>(kept->start);
  void* memory = nullptr;
  const size_t size = sizeof(Header) + capacity + kAlignment;
  while (IsError(Boot().AllocatePool(EfiBootServicesData, size, &memory))) {
    // What is kept may be what the pool lacks.
    if (heap.kept.count() == 0) return nullptr;
    heap.kept.GiveBackAll();
  }
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory) + kAlignment - 1) & -kAlignment;
  return new (reinterpret_cast<void*>(aligned)) Header{capacity, {memory}};
}

bool AddSlab() {
  Header* block = AllocateLarge(kSlabSize);
  if (block == nullptr) return false;
  Header* slab = block + 1;
  slab->next = std::exchange(heap.slabs, slab);
  heap.unused = reinterpret_cast<uint8_t*>(slab + 1);
  heap.unused_size = kSlabSize - sizeof(Header);
  return true;
}

Header* AllocateSmall(size_t capacity) {
  const Critical critical;
  Header*& free_list = heap.free_lists[capacity / kAlignment];
  if (free_list != nullptr) return std::exchange(free_list, free_list->next);

  const size_t size = sizeof(Header) + capacity;
  if (heap.unused_size < size && !AddSlab()) return nullptr;
  heap.unused_size -= size;
  return new (std::exchange(heap.unused, heap.unused + size)) Header{capacity, {nullptr}};
}

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

}  // namespace

void ReleaseHeap() {
  KeepFreedBlocks(false);
  while (heap.slabs != nullptr) std::free(std::exchange(heap.slabs, heap.slabs->next));
  heap = {};
}

void KeepFreedBlocks(bool on) {
  const Critical critical;
  heap.kept.SetKeeping(on);
}

}  // namespace platform

extern "C" void* malloc(size_t size) {
  using namespace platform;
  if (size > kLargestBlock) return nullptr;
  const size_t capacity = (size + kAlignment - 1) & -kAlignment;
  Header* header =
      capacity <= kLargestSmallBlock ? AllocateSmall(capacity) : AllocateLarge(capacity);
  return header != nullptr ? header + 1 : nullptr;
}

extern "C" void free(void* block) {
  using namespace platform;
  if (block == nullptr) return;
  const Critical critical;
  Header* header = HeaderOf(block);
  if (header->capacity > kLargestSmallBlock) {
    heap.kept.Keep({header, header->capacity, header->pool_memory});
  } else {
    header->next = std::exchange(heap.free_lists[header->capacity / kAlignment], header);
  }
}

extern "C" void* calloc(size_t count, size_t element_size) {
  size_t size = 0;
  if (__builtin_mul_overflow(count, element_size, &size)) return nullptr;
  void* block = malloc(size);
  return block != nullptr ? memset(block, 0, size) : nullptr;
}

extern "C" void* realloc(void* block, size_t size) {
  if (block == nullptr) return malloc(size);
  const size_t capacity = platform::HeaderOf(block)->capacity;
  if (size <= capacity) return block;
  void* larger = malloc(size);
  if (larger == nullptr) return nullptr;
  memcpy(larger, block, capacity);
  free(block);
  return larger;
}

void* operator new(size_t size) {
  void* block = malloc(size);
  if (block == nullptr) platform::PanicForWantOfMemory();
  return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t& /*tag*/) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t /*size*/) noexcept { free(block); }
void operator delete[](void* block, size_t /*size*/) noexcept { free(block); }
