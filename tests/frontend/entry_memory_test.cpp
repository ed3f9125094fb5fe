#include "base/services.h"
#include "platform/firmware/variables.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;

// Each sweep takes every this-many-th allocation, so that the slices run side by side.
constexpr size_t kSlices = 6;

// Delete at POST, with one pool allocation of setup's entry failing: the parameter's, then every
// kSlices-th after it, until the entry no longer reaches the failure.
class EntryShortOfMemory : public tests::SetupTest, public testing::WithParamInterface<size_t> {
 protected:
  enum class Outcome { Setup, Told, Nothing };

  // What the entry came to: setup taking keys, or a message; never a skipped setup.
  Outcome Enter(size_t nth) {
    machine.Restart();
    EXPECT_TRUE(machine.RunUntilLogged("stage wait-begins"));
    machine.calls().Fail(host::Call::AllocatePool, EFI_OUT_OF_RESOURCES, nth);
    machine.Press(SCAN_DELETE);
    machine.RunUntil([this] { return IsInSetup() || IsTold() || !launches.empty(); });
    if (IsInSetup()) machine.RunFor(host::Firmware::kSettleTime);
    reached_ = !machine.calls().WillFail(host::Call::AllocatePool);
    machine.calls().Restore(host::Call::AllocatePool);
    if (IsInSetup()) return Outcome::Setup;
    return IsTold() ? Outcome::Told : Outcome::Nothing;
  }

  bool IsTold() {
    return machine.console().Contains(u"There is not enough memory to show setup") ||
           Shows("The settings could not be loaded");
  }

  // Whether the boot went on, without a reset, once the way out was taken.
  bool Booted() {
    machine.RunUntil([this] { return !launches.empty() || machine.DidReset(); });
    return !launches.empty() && !machine.DidReset();
  }

  Bytes StoredSetupBytes() { return machine.variables().Get(platform::kVariableOf<SetupVariable>); }

  bool reached_ = false;
};

// Setup comes up whole enough to be left without saving, or it says why it cannot be shown and the
// boot goes on; a failure never skips setup without a word, never hangs, and never stores a value.
TEST_P(EntryShortOfMemory, EndsInSetupOrAMessageAndTheBootGoesOn) {
  machine.Run();
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  const Bytes stored = StoredSetupBytes();
  ASSERT_FALSE(stored.empty());
  size_t failed = 0;
  for (size_t nth = GetParam();; nth += kSlices) {
    SCOPED_TRACE(testing::Message() << "allocation " << nth);
    launches.clear();
    const Outcome outcome = Enter(nth);
    ASSERT_NE(outcome, Outcome::Nothing)
        << (launches.empty() ? "nothing came" : "setup was skipped without a word") << "\n"
        << machine.console().Dump();
    if (outcome == Outcome::Setup) {
      EXPECT_FALSE(Prompts().empty()) << "an empty page";
      ASSERT_TRUE(GoToTab("Exit") && Activate("Discard Changes & Exit"));
      ASSERT_TRUE(Shows("Quit without saving?"));
    } else {
      EXPECT_TRUE(reached_) << "a message where nothing failed";
    }
    machine.Press(kEnter);
    EXPECT_TRUE(Booted());
    EXPECT_EQ(StoredSetupBytes(), stored) << "a value was stored";
    if (!reached_) break;
    ++failed;
  }
  EXPECT_GE(failed, 2U);
  RecordProperty("failed_allocations", static_cast<int>(failed));
}

INSTANTIATE_TEST_SUITE_P(Entry, EntryShortOfMemory, testing::Range<size_t>(1, kSlices + 1),
                         [](const auto& test) { return "From" + std::to_string(test.param); });

}  // namespace
