/*
 * Hands out pool and page memory from the host's heap and records each block in blocks_ under its
 * address. The record decides which service may free the block and whether PowerOff reports it as
 * leaked. Single blocks come from Allocate and go back through Free, while PowerOff deals with
 * whatever is left.
 */
#include "tests/host_firmware/pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/calls.h"

namespace host {
namespace {

constexpr size_t kLargestBlock = size_t{256} << 20;
constexpr uint8_t kGarbage = 0xAF;

}  // namespace

void* Pool::Allocate(const Block& block) {
  // aligned_alloc wants a size that is a multiple of the alignment, which AllocatePages ensures by
  // passing whole pages. Both kinds are released with std::free.
  void* buffer =
      block.is_pages ? std::aligned_alloc(EFI_PAGE_SIZE, block.size) : std::malloc(block.size);
  std::memset(buffer, kGarbage, block.size);
  blocks_.emplace(buffer, block);
  return buffer;
}

EFI_STATUS Pool::Free(void* buffer, bool is_pages) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  const auto block = blocks_.find(buffer);
  if (block == blocks_.end() || block->second.is_pages != is_pages) {
    ReportMisuse("memory freed twice, or not allocated that way");
    return EFI_INVALID_PARAMETER;
  }
  blocks_.erase(block);
  std::free(buffer);
  return EFI_SUCCESS;
}

// Boot services and loader data must be freed before PowerOff; blocks of other types are marked as
// outliving the boot.
EFI_STATUS Pool::AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  if (buffer == nullptr || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  *buffer = nullptr;
  if (size > kLargestBlock) return EFI_OUT_OF_RESOURCES;
  *buffer = Allocate({size, false, type != EfiBootServicesData && type != EfiLoaderData});
  return EFI_SUCCESS;
}

EFI_STATUS Pool::FreePool(void* buffer) { return Free(buffer, false); }

size_t Pool::bytes_in_use() const {
  size_t bytes = 0;
  for (const auto& [address, block] : blocks_) bytes += block.size;
  return bytes;
}

EFI_STATUS Pool::AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages,
                               EFI_PHYSICAL_ADDRESS* memory) {
  if (memory == nullptr) return EFI_INVALID_PARAMETER;
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  // Dividing the limit, instead of multiplying the page count, keeps a huge count from
  // overflowing.
  if (pages == 0 || pages > kLargestBlock / EFI_PAGE_SIZE) return EFI_OUT_OF_RESOURCES;
  *memory = reinterpret_cast<uintptr_t>(Allocate({pages * EFI_PAGE_SIZE, true, true}));
  return EFI_SUCCESS;
}

// The page count plays no part: a block is freed whole, by its first address.
EFI_STATUS Pool::FreePages(EFI_PHYSICAL_ADDRESS memory, size_t) {
  return Free(reinterpret_cast<void*>(memory), true);
}

void* Pool::DuplicateBytes(ByteSpan bytes) {
  // Recorded as pool that must be freed, so the receiver owes a FreePool.
  void* buffer = Allocate({bytes.size(), false, false});
  std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
  return buffer;
}

char16_t* Pool::DuplicateText(std::u16string_view text) {
  return Duplicate<char16_t>(TerminatedBytes(text));
}

void Pool::KeepAll() {
  for (auto& [buffer, block] : blocks_) block.outlives_boot = true;
}

void Pool::PowerOff(bool run_was_cut_short) {
  std::string lost;
  for (const auto& [buffer, block] : blocks_) {
    if (block.outlives_boot) {
      std::free(buffer);
    } else {
      lost += ' ' + std::to_string(block.size);
    }
  }
  // Blocks in the lost list were not freed above, so forgetting them here leaves them for
  // LeakSanitizer to find.
  blocks_.clear();
  if (!lost.empty() && !run_was_cut_short)
    ReportMisuse("pool blocks were never freed, of sizes" + lost);
}

}  // namespace host
