/*
 * Checks that code which blocks can run under a test: Start runs a function until it waits, and
 * Type, Press and RunFor let it go on. Time is virtual, so a long stall passes by request and an
 * endless poll ends at a limit. The last two tests destroy the Firmware while its run still waits
 * for a key, and let LeakSanitizer tell what that run still holds from what it has lost.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include "base/resident.h"
#include "platform/firmware/keyboard.h"
#include "platform/hardware/hardware.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

char16_t AwaitCharacter() {
  for (;;) {
    if (const auto key = platform::ReadKeyCode()) return key->character;
  }
}

// With no key to come, the wait does not end, so neither FreePool nor the vector's destructor is
// reached. Both blocks are then held from the abandoned run's stack alone.
void HoldMemoryForEver() {
  const std::vector<int> on_heap(100);
  void* in_pool = nullptr;
  Boot().AllocatePool(EfiBootServicesData, 100, &in_pool);
  AwaitCharacter();
  Boot().FreePool(in_pool);
}

TEST(LockstepTest, BlockingCodeReactsToEachKeyBeforeTheTestGoesOn) {
  Firmware firmware;
  std::u16string typed;
  firmware.Start([&] {
    for (char16_t c = 0; (c = AwaitCharacter()) != CHAR_CARRIAGE_RETURN;) typed += c;
  });
  firmware.Type(u"ab");
  EXPECT_EQ(typed, u"ab");
  EXPECT_FALSE(firmware.HasReturned());
  firmware.Press(kEnter);
  EXPECT_TRUE(firmware.HasReturned());
}

TEST(LockstepTest, ALongStallCanBeWatchedHalfWay) {
  Firmware firmware;
  // Stall counts microseconds and RunFor milliseconds, so after 2000 of the 3000 ms the run is
  // still inside the stall.
  firmware.Start([] { Boot().Stall(3'000'000); });
  firmware.RunFor(2000);
  EXPECT_FALSE(firmware.HasReturned());
  ASSERT_TRUE(firmware.RunUntilReturned());
  EXPECT_EQ(firmware.scheduler().now(), 3'000'000u);
}

TEST(LockstepTest, AHangFailsTheTestWhateverIsPolled) {
  const std::function<void()> hangs[] = {
      AwaitCharacter,
      [] {
        for (;;) platform::ReadTimeStampCounter();
      },
      [] {
        // The list is built before any Firmware exists, so the hang finds its own through Current.
        Firmware::Current().calls().FailAlways(Call::ReadKey, EFI_DEVICE_ERROR);
        AwaitCharacter();
      },
  };
  for (const auto& hang : hangs) {
    Firmware firmware;
    firmware.Start(hang);
    EXPECT_NONFATAL_FAILURE(firmware.RunUntilReturned(50), "time ran out");
  }
}

TEST(LockstepTest, AResetEndsTheRunAndARebootKeepsOnlyStoredVariables) {
  constexpr Guid kVendor{"11111111-2222-3333-4444-555555555555"};
  struct State {
    int value = 0;
  };
  Firmware firmware;
  firmware.Start([&] {
    Resident<State>().value = 1;
    platform::WriteVariable({u"Stored", kVendor}, platform::kStoredVariable, Bytes{1});
    platform::WriteVariable({u"Volatile", kVendor}, platform::kVolatileVariable, Bytes{2});
    // This write resets the machine and must not return.
    platform::WritePort8(0xCF9, 6);
    ADD_FAILURE() << "ran on after the reset";
  });
  EXPECT_EQ(firmware.reset_type(), EfiResetWarm);

  firmware.Reboot();
  EXPECT_FALSE(firmware.DidReset());
  EXPECT_EQ(Resident<State>().value, 0);
  EXPECT_TRUE(platform::VariableExists({u"Stored", kVendor}));
  EXPECT_FALSE(platform::VariableExists({u"Volatile", kVendor}));
}

TEST(LockstepTest, WhatAnAbandonedRunHoldsIsNoLeak) {
  Firmware().Start(HoldMemoryForEver);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

TEST(LockstepDeathTest, WhatAnAbandonedRunHasLostIsALeak) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto lose_memory = [] {
    void* block = nullptr;
    // Each call overwrites the pointer to the block before it, so nine of the ten blocks are lost.
    for (int i = 0; i < 10; ++i) Boot().AllocatePool(EfiBootServicesData, 100, &block);
    HoldMemoryForEver();
  };
  const auto run_and_check = [&] {
    Firmware().Start(lose_memory);
    __lsan_do_leak_check();
  };
  EXPECT_DEATH(run_and_check(), "detected memory leaks");
}

}  // namespace
}  // namespace host
