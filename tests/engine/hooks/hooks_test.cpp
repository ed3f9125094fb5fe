/*
 * Checks the order and results of hook calls against a small table of rows. The hooks leave
 * letters in one shared trace, which the fixture's destructor releases so that each test starts
 * with an empty one.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/resident.h"
#include "engine/hooks/hook_row.h"

namespace engine {
namespace {

std::string& Trace() { return Resident<std::string>(); }

template <char kName>
int Note() {
  Trace() += kName;
  return 1;
}

void NoteDefault() { Note<'D'>(); }
bool Prompts() { return true; }
bool StaysQuiet() { return false; }

template <EngineAction kAction>
EngineAction SpoilKey(KeyRecord& key) {
  // Notes the key as received, then spoils it, so a later hook handed the same record would note a
  // question mark.
  Trace() += static_cast<char>(std::exchange(key.character, u'?'));
  return kAction;
}

class HooksTest : public testing::Test {
 protected:
  HooksTest() { UseHookTable(kRows); }
  ~HooksTest() override { ReleaseResidents(); }

  static constexpr HookRow kRows[] = {
      Row<HOOK_CHECK_BOOT_PASSWORD, Prompts, StaysQuiet, NoteDefault>(),
      Row<HOOK_MAP_KEY, SpoilKey<EngineAction::Up>, SpoilKey<EngineAction::Down>>(),
      Row<HOOK_AFTER_SAVE, Note<'a'>, Note<'b'>>(),
      Row<HOOK_RESERVED_27>(),
  };
};

TEST_F(HooksTest, DefaultRunsOnlyWithoutARow) {
  CallHooks(HOOK_AFTER_SAVE, NoteDefault);
  CallHooks(HOOK_RESERVED_27, NoteDefault);
  EXPECT_EQ(Trace(), "ab");
  CallHooks(HOOK_AFTER_DISCARD, NoteDefault);
  CallHooks(HOOK_AFTER_DISCARD);
  EXPECT_EQ(Trace(), "abD");
}

TEST_F(HooksTest, OnePromptIsEnoughAndStopsNoLaterHook) {
  EXPECT_TRUE(RunBootPasswordHooks());
  // The D comes from the row's last hook, which shows that the first one's true did not end the
  // run.
  EXPECT_EQ(Trace(), "D");
}

TEST_F(HooksTest, EachKeyHookSeesTheOriginalKeyAndTheLastOneDecides) {
  EXPECT_EQ(GetKeyAction({.character = u'k'}), EngineAction::Down);
  EXPECT_EQ(Trace(), "kk");
}

}  // namespace
}  // namespace engine
