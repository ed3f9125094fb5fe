#include "platform/runtime/kept_blocks.h"

#include <gtest/gtest.h>

#include "base/services.h"
#include "tests/host_firmware/firmware.h"

namespace platform {
namespace {

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;

class KeptBlocksTest : public testing::Test {
 protected:
  void SetUp() override { kept_.SetKeeping(true); }
  void TearDown() override {
    kept_.SetKeeping(false);
    EXPECT_EQ(firmware_.pool().block_count(), 0U);
  }

  // A block of the pool's, as the heap hands it out.
  KeptBlocks::Block FromPool(size_t capacity) {
    void* memory = nullptr;
    EXPECT_EQ(Boot().AllocatePool(EfiBootServicesData, capacity, &memory), EFI_SUCCESS);
    return {memory, capacity, memory};
  }

  size_t InPool() { return firmware_.pool().block_count(); }

  host::Firmware firmware_;
  KeptBlocks kept_;
};

TEST_F(KeptBlocksTest, AFreedBlockServesTheNextRequestThatItFits) {
  const KeptBlocks::Block picture = FromPool(kMiB);
  kept_.Keep(picture);
  EXPECT_EQ(InPool(), 1U);

  const auto again = kept_.Take(kMiB - 4 * kKiB);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->start, picture.start);
  EXPECT_EQ(kept_.count(), 0U);
  kept_.Keep(*again);
}

// The pool is never asked while blocks are kept: a request that none fits gives them all back
// first, so that a shortage is met by the request that causes it and not by a later one.
TEST_F(KeptBlocksTest, ARequestThatNoKeptBlockFitsGivesThemAllBack) {
  const struct {
    const char* name;
    size_t request;
  } cases[] = {
      {"larger than any", 2 * kMiB},
      {"smaller by more than a quarter", 700 * kKiB},
      {"a little larger", kMiB + 16},
  };
  for (const auto& [name, request] : cases) {
    kept_.Keep(FromPool(kMiB));
    kept_.Keep(FromPool(kMiB + 512 * kKiB));
    ASSERT_EQ(InPool(), 2U) << name;
    EXPECT_FALSE(kept_.Take(request)) << name;
    EXPECT_EQ(InPool(), 0U) << name;
    EXPECT_EQ(kept_.bytes(), 0U) << name;
  }
}

TEST_F(KeptBlocksTest, TheSmallestFittingBlockIsTaken) {
  const KeptBlocks::Block large = FromPool(1200 * kKiB);
  const KeptBlocks::Block small = FromPool(1000 * kKiB);
  kept_.Keep(large);
  kept_.Keep(small);
  const auto taken = kept_.Take(960 * kKiB);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->start, small.start);
  EXPECT_EQ(kept_.count(), 1U);
  kept_.Keep(*taken);
}

TEST_F(KeptBlocksTest, WhatIsKeptIsBoundedOldestGoingBackFirst) {
  KeptBlocks::Block blocks[KeptBlocks::kMostBlocks + 1];
  for (auto& block : blocks) kept_.Keep(block = FromPool(64 * kKiB));
  EXPECT_EQ(kept_.count(), KeptBlocks::kMostBlocks);
  EXPECT_EQ(InPool(), KeptBlocks::kMostBlocks);
  // The first went back; of blocks alike, the oldest is taken first.
  const auto taken = kept_.Take(64 * kKiB);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->start, blocks[1].start);
  kept_.Keep(*taken);

  kept_.GiveBackAll();
  kept_.Keep(FromPool(2 * kMiB));
  kept_.Keep(FromPool(2 * kMiB));
  kept_.Keep(FromPool(kMiB));
  EXPECT_EQ(kept_.bytes(), 3 * kMiB);
  EXPECT_EQ(InPool(), 2U);

  kept_.Keep(FromPool(KeptBlocks::kMostBytes + 16));
  kept_.Keep(FromPool(KeptBlocks::kLeastBytes - 16));
  EXPECT_EQ(InPool(), 2U);
}

// Smaller blocks come and go with what setup does at rest; asking the pool for one leaves the
// pictures' blocks kept, for the heap to give back only if the pool refuses it.
TEST_F(KeptBlocksTest, ARequestSmallerThanAnyPictureLeavesThemKept) {
  kept_.Keep(FromPool(KeptBlocks::kLeastBytes));
  EXPECT_FALSE(kept_.Take(4 * kKiB));
  EXPECT_EQ(InPool(), 1U);
  const auto taken = kept_.Take(KeptBlocks::kLeastBytes - 4 * kKiB);
  ASSERT_TRUE(taken);
  kept_.Keep(*taken);
}

TEST_F(KeptBlocksTest, NothingIsKeptWhileKeepingIsOff) {
  kept_.Keep(FromPool(kMiB));
  kept_.Keep(FromPool(kMiB));
  kept_.SetKeeping(false);
  EXPECT_EQ(InPool(), 0U);
  kept_.Keep(FromPool(kMiB));
  EXPECT_EQ(InPool(), 0U);
  EXPECT_FALSE(kept_.Take(kMiB));
}

}  // namespace
}  // namespace platform
