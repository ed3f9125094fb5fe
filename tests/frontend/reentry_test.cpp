#include "tests/support/setup_fixture.h"

// From AddressSanitizer's runtime, under which host tests always run: the heap bytes in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

using host::kEnter;

constexpr int kVisits = 50;
// What the host's own bookkeeping keeps of each visit: handles are never reused, the debug log
// grows, and each visit installs the fan data protocol on a handle of its own, for its listeners.
constexpr size_t kHostBytesPerVisit = 2048;

class Reentry : public tests::SetupTest {
 protected:
  // Leaves setup without saving. Nothing boots, so the boot comes back to setup.
  bool LeaveAndComeBack() {
    if (!GoToTab("Exit") || !Activate("Discard Changes & Exit")) return false;
    machine.Press(kEnter);
    machine.RunUntil([] { return !IsInSetup(); });
    return WaitForSetup();
  }

  size_t HiiStrings() {
    size_t count = 0;
    for (const auto& list : machine.hii().lists()) {
      for (const auto& table : list.strings) count += table.texts.size();
    }
    return count;
  }

  // The heap without the host's records of what was drawn and written.
  size_t HeapInUse() {
    machine.display().TakeDrawnAreas();
    machine.variables().TakeWrites();
    return __sanitizer_get_current_allocated_bytes();
  }
};

TEST_F(Reentry, FiftyVisitsInOneBootTakeNoMoreMemoryOrStrings) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack());
  const size_t heap = HeapInUse();
  const size_t pool = machine.pool().bytes_in_use();
  const size_t strings = HiiStrings();
  for (int visit = 3; visit <= kVisits; ++visit) ASSERT_TRUE(LeaveAndComeBack()) << visit;
  EXPECT_EQ(HiiStrings(), strings);
  EXPECT_EQ(machine.pool().bytes_in_use(), pool);
  EXPECT_LT(HeapInUse(), heap + (kVisits - 2) * kHostBytesPerVisit);
}

// The pages show some strings of other form sets through the driver's own, which can only grow.
TEST_F(Reentry, ChangingTheLanguageBackAndForthAddsNoStrings) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack());
  const size_t strings = HiiStrings();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
    ASSERT_TRUE(ClickText("Deutsch") && ClickText("English"));
  }
  ASSERT_TRUE(LeaveAndComeBack());
  EXPECT_EQ(HiiStrings(), strings);
}

}  // namespace
