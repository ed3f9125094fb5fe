/*
 * Checks how raw keys and elapsed time become actions: first the mapping of a single key record,
 * then the pending action held by InputActionObject, then the direct key read that popups can do
 * without it.
 */
#include "tests/textui/text_screen.h"
#include "textui/input/input_action.h"

namespace textui {
namespace {

using host::Key;
using InputTest = TextScreenTest;

TEST_F(InputTest, KeysMapToActionsOnlyWithTheRightModifiers) {
  // Modifiers are part of the match: Shift turns Tab into ShiftTab, while Ctrl or Alt makes the
  // key mean nothing. Case counts as well, so k scrolls the help and K is an ordinary letter.
  const std::pair<Key, EngineAction> cases[] = {
      {CHAR_TAB, EngineAction::Tab},
      {Key(CHAR_TAB).With(EFI_RIGHT_SHIFT_PRESSED), EngineAction::ShiftTab},
      {Key(CHAR_TAB).With(EFI_LEFT_CONTROL_PRESSED), EngineAction::None},
      {Key(SCAN_UP).With(EFI_LEFT_ALT_PRESSED), EngineAction::None},
      {u'k', EngineAction::HelpUp},
      {u'K', EngineAction::Letter},
      {u'7', EngineAction::Digit},
      {u'.', EngineAction::None},
      {SCAN_ESC, EngineAction::Escape},
  };
  for (const auto& [key, action] : cases) {
    EXPECT_EQ((InputAction{.kind = ActionKind::Key, .key = key.record}.Code()), action);
  }
}

TEST_F(InputTest, NoTickIsLostAndAnActionStaysUntilCleared) {
  InputActionObject source;
  firmware_.RunFor(1050);
  // A run of 1050 holds ten whole ticks of 100, delivered as one action. The second read returns
  // the same ten, because nothing has cleared them.
  for (int read = 0; read < 2; ++read) {
    ASSERT_EQ(source.GetNextAction(), EFI_SUCCESS);
    EXPECT_EQ(source.action().kind, ActionKind::Timer);
    EXPECT_EQ(source.action().ticks, 10U);
  }
  // Without this the timer action would still be pending and the queued x would not be seen.
  source.ClearAction();
  firmware_.keyboard().Queue(u"x");
  ASSERT_EQ(source.GetNextAction(), EFI_SUCCESS);
  EXPECT_EQ(source.action().key.character, u'x');
}

TEST_F(InputTest, ReadingAKeyDropsTypeAheadAndLoneModifiers) {
  firmware_.keyboard().Queue(u"abc");
  // Reading the a also throws away b and c, so the next read finds nothing.
  EXPECT_EQ(ReadKeyWithTimeout()->character, u'a');
  EXPECT_EQ(ReadKeyWithTimeout().status(), EFI_NOT_READY);

  // A record with a toggle state but neither character nor scan code does not count as a key.
  firmware_.keyboard().Queue(KeyRecord{.toggle_state = KeyRecord::kStateExposed});
  EXPECT_EQ(ReadKeyWithTimeout().status(), EFI_NOT_READY);
}

}  // namespace
}  // namespace textui
