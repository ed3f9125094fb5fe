#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "tests/support/setup_fixture.h"

// From AddressSanitizer's runtime, under which host tests always run.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_allocate)(const volatile void* block, size_t size),
    void (*on_free)(const volatile void* block));

namespace {

using host::kEnter;

constexpr int kVisits = 50;

// Every live heap block, and what allocated it. The host firmware and this test keep records that
// grow with each visit (handles are never reused, logs grow); the driver and the board must not, so
// a block counts as theirs unless the innermost source file of its allocation is a test's. Glyphs
// are not counted either: the first time a glyph is drawn (a new digit of the clock) it is cached,
// and that cache is bounded by its own size limit.
class HeapCensus {
 public:
  struct Count {
    size_t bytes = 0;
    size_t blocks = 0;
  };

  HeapCensus() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    EXPECT_TRUE(installed);
    blocks_ = new std::unordered_map<const void*, size_t>;
  }
  ~HeapCensus() { delete std::exchange(blocks_, nullptr); }

  Count OfSystemUnderTest() {
    const Inside inside;
    Count count;
    for (const auto& [block, size] : *blocks_) {
      if (!AllocatedBySystemUnderTest(block)) continue;
      count.bytes += size;
      ++count.blocks;
    }
    return count;
  }

 private:
  // The hooks run inside the allocator; what they allocate themselves is not counted.
  struct Inside {
    Inside() { busy = true; }
    ~Inside() { busy = false; }
  };

  static void OnAllocate(const volatile void* block, size_t size) {
    if (blocks_ == nullptr || busy) return;
    const Inside inside;
    (*blocks_)[const_cast<const void*>(block)] = size;
  }
  static void OnFree(const volatile void* block) {
    if (blocks_ == nullptr || busy) return;
    const Inside inside;
    blocks_->erase(const_cast<const void*>(block));
  }

  enum class Kind { Library, Test, GlyphCache, SystemUnderTest };

  bool AllocatedBySystemUnderTest(const void* block) {
    void* frames[64];
    int thread = 0;
    const size_t depth = __asan_get_alloc_stack(const_cast<void*>(block), frames, 64, &thread);
    Kind first = Kind::Library;
    for (size_t i = 0; i < depth; ++i) {
      auto [kind, added] = kinds_.try_emplace(frames[i], Kind::Library);
      if (added) kind->second = KindOf(frames[i]);
      if (kind->second == Kind::GlyphCache) return false;
      if (first == Kind::Library) first = kind->second;
    }
    return first == Kind::SystemUnderTest;
  }

  static Kind KindOf(void* frame) {
    char files[4096] = {};
    __sanitizer_symbolize_pc(frame, "%s\n", files, sizeof files);
    // Inlined calls come first.
    std::string_view file(files, std::string_view(files).find('\n'));
    if (file.empty() || file.starts_with("/usr/") || file.find("libsanitizer") != file.npos ||
        file.find("<null>") != file.npos) {
      return Kind::Library;
    }
    if (file.ends_with("/platform/graphics/typeface.cpp")) return Kind::GlyphCache;
    return file.find("/tests/") != file.npos ? Kind::Test : Kind::SystemUnderTest;
  }

  static inline std::unordered_map<const void*, size_t>* blocks_ = nullptr;
  static inline thread_local bool busy = false;
  std::unordered_map<void*, Kind> kinds_;
};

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

  HeapCensus census;
};

TEST_F(Reentry, FiftyVisitsInOneBootTakeNoMoreMemoryOrStrings) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack());
  const HeapCensus::Count heap = census.OfSystemUnderTest();
  const size_t pool = machine.pool().bytes_in_use();
  const size_t strings = HiiStrings();
  for (int visit = 3; visit <= kVisits; ++visit) ASSERT_TRUE(LeaveAndComeBack()) << visit;
  EXPECT_EQ(HiiStrings(), strings);
  EXPECT_EQ(machine.pool().bytes_in_use(), pool);
  const HeapCensus::Count after = census.OfSystemUnderTest();
  EXPECT_EQ(after.bytes, heap.bytes);
  EXPECT_EQ(after.blocks, heap.blocks);
  EXPECT_GT(heap.blocks, 1000U) << "without the sources' names every block looks like a library's";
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
