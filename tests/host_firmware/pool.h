#pragma once

#include <string_view>
#include <unordered_map>

#include "base/bytes.h"
#include "uefi/boot_services.h"

namespace host {

// Pool and page memory. New memory holds garbage, and each block is an allocation of its own, so
// that AddressSanitizer sees overruns.
class Pool {
 public:
  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer);
  EFI_STATUS FreePool(void* buffer);
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memory_type, size_t pages,
                           EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages);

  // A result that the caller of a service must free. These never fail.
  template <class T = void>
  T* Duplicate(ByteSpan bytes) {
    return static_cast<T*>(DuplicateBytes(bytes));
  }
  char16_t* DuplicateText(std::u16string_view text);

  size_t block_count() const { return blocks_.size(); }
  size_t bytes_in_use() const;
  // Excuses the blocks allocated so far from the leak check, as handed over for good.
  void KeepAll();

  // Fails the test for boot-time pool that is still allocated, unless a run that was cut short may
  // hold it. Either way LeakSanitizer has the last word, and shows where lost blocks came from.
  void PowerOff(bool run_was_cut_short);

 private:
  struct Block {
    size_t size;
    bool is_pages;
    bool outlives_boot;
  };

  void* Allocate(const Block& block);
  void* DuplicateBytes(ByteSpan bytes);
  EFI_STATUS Free(void* buffer, bool is_pages);

  std::unordered_map<void*, Block> blocks_;
};

}  // namespace host
