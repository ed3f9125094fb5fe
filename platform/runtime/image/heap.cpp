// The malloc family and operator new, on the boot-services pool.
//
// A pool call costs two TPL changes and a list search, and most blocks are small and short-lived.
// Those are cut from slabs and recycled through one free list a size. A large block costs the
// platform a pass over all of its bytes each time it is taken or given back, and drawing surfaces
// of the same few sizes come and go on every frame, so a few freed large blocks are kept for the
// next request that they fit well.

#include "platform/runtime/image/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/services.h"
#include "platform/runtime/image/interrupts.h"
#include "platform/runtime/panic.h"

namespace platform {
namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kLargestSmallBlock = 1024;
constexpr size_t kSlabSize = 64 * 1024;
constexpr size_t kLargestBlock = size_t{1} << 40;
// What the kept large blocks may hold at most, together and each.
constexpr size_t kKeptBlocks = 8;
constexpr size_t kKeptBytes = 4 * 1024 * 1024;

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
  // Freed large blocks, oldest first.
  Header* kept[kKeptBlocks];
  size_t kept_count;
  size_t kept_bytes;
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

Header* TakeKept(size_t index) {
  Header* block = heap.kept[index];
  std::copy(heap.kept + index + 1, heap.kept + heap.kept_count, heap.kept + index);
  heap.kept_count--;
  heap.kept_bytes -= block->capacity;
  return block;
}

// The smallest kept block that holds the capacity with at most a quarter to spare.
Header* ReuseKept(size_t capacity) {
  size_t best = heap.kept_count;
  for (size_t index = 0; index < heap.kept_count; index++) {
    const size_t kept = heap.kept[index]->capacity;
    if (kept < capacity || kept - capacity > capacity / 4) continue;
    if (best == heap.kept_count || kept < heap.kept[best]->capacity) best = index;
  }
  return best != heap.kept_count ? TakeKept(best) : nullptr;
}

// Keeps a freed large block, giving the oldest back to the pool while the kept ones would hold
// too much.
void KeepOrFree(Header* block) {
  if (block->capacity > kKeptBytes) {
    Boot().FreePool(block->pool_memory);
    return;
  }
  while (heap.kept_count == kKeptBlocks || heap.kept_bytes + block->capacity > kKeptBytes) {
    Boot().FreePool(TakeKept(0)->pool_memory);
  }
  heap.kept[heap.kept_count++] = block;
  heap.kept_bytes += block->capacity;
}

Header* AllocateLarge(size_t capacity) {
  const Critical critical;
  if (Header* kept = ReuseKept(capacity)) return kept;
  void* memory = nullptr;
  const size_t size = sizeof(Header) + capacity + kAlignment;
  while (IsError(Boot().AllocatePool(EfiBootServicesData, size, &memory))) {
    // What is kept may be what the pool lacks.
    if (heap.kept_count == 0) return nullptr;
    Boot().FreePool(TakeKept(0)->pool_memory);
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
  while (heap.slabs != nullptr) std::free(std::exchange(heap.slabs, heap.slabs->next));
  const Critical critical;
  while (heap.kept_count > 0) Boot().FreePool(TakeKept(0)->pool_memory);
  heap = {};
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
    KeepOrFree(header);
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
