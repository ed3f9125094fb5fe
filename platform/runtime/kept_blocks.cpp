#include "platform/runtime/kept_blocks.h"

#include <algorithm>

#include "base/services.h"

namespace platform {

std::optional<KeptBlocks::Block> KeptBlocks::Take(size_t capacity) {
  if (capacity + capacity / 4 < kLeastBytes) return std::nullopt;
  size_t best = count_;
  for (size_t index = 0; index < count_; ++index) {
    const size_t kept = blocks_[index].capacity;
    if (kept < capacity || kept - capacity > capacity / 4) continue;
    if (best == count_ || kept < blocks_[best].capacity) best = index;
  }
  if (best != count_) return Remove(best);
  GiveBackAll();
  return std::nullopt;
}

void KeptBlocks::Keep(const Block& block) {
  if (!keeping_ || block.capacity < kLeastBytes || block.capacity > kMostBytes) {
    Boot().FreePool(block.pool_memory);
    return;
  }
  while (count_ == kMostBlocks || bytes_ + block.capacity > kMostBytes) {
    Boot().FreePool(Remove(0).pool_memory);
  }
  blocks_[count_++] = block;
  bytes_ += block.capacity;
}

void KeptBlocks::SetKeeping(bool on) {
  keeping_ = on;
  if (!on) GiveBackAll();
}

void KeptBlocks::GiveBackAll() {
  while (count_ > 0) Boot().FreePool(Remove(count_ - 1).pool_memory);
}

KeptBlocks::Block KeptBlocks::Remove(size_t index) {
  const Block block = blocks_[index];
  std::copy(blocks_ + index + 1, blocks_ + count_, blocks_ + index);
  --count_;
  bytes_ -= block.capacity;
  return block;
}

}  // namespace platform
