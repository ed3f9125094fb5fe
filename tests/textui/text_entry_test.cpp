/*
 * Runs the text entry box on a fake console: the tests open it through post_, type keys, then
 * check the picture and the caller's buffers. A call that waits for keys goes through Open, which
 * leaves its result in status_; calls that are refused at once are made directly. The fields point
 * into the fixture's own buffers, so a text from one call is still there for the next.
 */
#include "engine/hooks/hook_row.h"
#include "engine/state.h"
#include "tests/textui/text_screen.h"
#include "textui/screen/screen.h"

namespace textui {
namespace {

using host::kEnter;
using host::Key;

struct Refusals {
  size_t count = 0;
};
// The hook row takes a plain function, so the count lives in Resident storage and not in the
// fixture.
void CountRefusal() { ++Resident<Refusals>().count; }
constexpr engine::HookRow kHooks[] = {engine::Row<engine::HOOK_INVALID_KEY, CountRefusal>()};

class TextEntryTest : public TextScreenTest {
 protected:
  EFI_STATUS Call(TextEntryCheck check = nullptr) {
    return post_.ShowTextEntry(engine::State().hii_handle, title_, fields_.data(),
                               static_cast<uint16_t>(fields_.size()), check);
  }
  // The check is captured by value because the box may still be open when Show returns.
  void Show(TextEntryCheck check = nullptr) {
    Open([=, this] { return Call(check); });
  }

  EFI_STRING_ID title_ = AddText(u"Unlock");
  // One element more than max_length, for the terminating zero.
  char16_t pin_[5] = {};
  char16_t password_[9] = {};
  std::vector<TextEntryField> fields_ = {
      {.label = AddText(u"PIN"), .max_length = 4, .accepts = CharacterClass::Digits, .text = pin_},
      {.label = AddText(u"Password"), .max_length = 8, .masked = 1, .text = password_},
  };
};

TEST_F(TextEntryTest, FiltersMasksAndReturnsTheTexts) {
  Show();
  // The PIN takes digits only, so 1a.2 becomes 12; the carriage return moves on to the password.
  firmware_.Type(u"1a.2\rpw");
  EXPECT_TRUE(console().Contains(u"│        PIN  [12  ]       │")) << console().Dump();
  EXPECT_TRUE(console().Contains(u"│   Password  [**      ]   │"));
  EXPECT_FALSE(console().Contains(u"pw"));
  EXPECT_TRUE(console().cursor_visible());
  EXPECT_EQ(console().cursor().column, console().Find(u"**")->column + 2);

  firmware_.Press(kEnter);
  EXPECT_EQ(status_, EFI_SUCCESS);
  EXPECT_EQ(std::u16string(pin_) + u"/" + password_, u"12/pw");
}

TEST_F(TextEntryTest, EscChangesNothingAndAnyTplWillDo) {
  std::copy_n(u"77", 2, pin_);
  DrawTextAt(45, 15, u"behind", kDefaultAttribute);
  System().ConOut->EnableCursor(System().ConOut, true);
  EFI_TPL tpl_after = 0;
  Open([&] {
    const ScopedTpl in_notification(TPL_NOTIFY);
    const EFI_STATUS status = Call();
    // Read while in_notification still holds the level, so it shows what the box left behind and
    // not what the scope restores.
    tpl_after = CurrentTpl();
    return status;
  });
  // Backspace removes the second 7 and 123 follows: 7123, the four characters the PIN can hold.
  firmware_.Type(u"\b123");
  EXPECT_TRUE(console().Contains(u"[7123]"));
  EXPECT_FALSE(console().cursor_visible()) << "the field is full";
  firmware_.Press({SCAN_END, u'x', SCAN_ESC});

  EXPECT_EQ(status_, EFI_ABORTED);
  EXPECT_EQ(std::u16string(pin_) + u"/" + password_, u"77/");
  EXPECT_EQ(TextAt(45, 15, 6), u"behind");
  EXPECT_EQ(Frame().width, 0U);
  EXPECT_TRUE(console().cursor_visible());
  EXPECT_EQ(tpl_after, TPL_NOTIFY);
}

TEST_F(TextEntryTest, CheckFunctionDecidesOnEveryCharacter) {
  fields_[1].accepts = CharacterClass::Checked;
  Show([](uint16_t field, char16_t character, const char16_t* text) EFIAPI -> uint8_t {
    EXPECT_EQ(field, 1);
    // A dot is refused as the first character, so of .a. only a. remains.
    return character != u'.' || text[0] != 0;
  });
  firmware_.Type(u"1\t.a.\r");
  EXPECT_EQ(std::u16string(password_), u"a.");
}

TEST_F(TextEntryTest, RefusedKeysAreReportedToTheBoard) {
  engine::UseHookTable(kHooks);
  Show();
  firmware_.Type(u"12345\té");
  firmware_.Press({SCAN_F1, KeyRecord{.scan_code = 1000, .physical_key = PhysicalKey::CapsLock}});
  // Counted are the fifth digit, the é in the masked field and one of the two keys after them.
  EXPECT_EQ(Resident<Refusals>().count, 3U);
  firmware_.Press(kEnter);
  EXPECT_EQ(std::u16string(pin_) + u"/" + password_, u"1234/");

  fields_[1].masked = 0;
  Show();
  firmware_.Press({SCAN_DOWN, u'é', Key(CHAR_TAB).With(EFI_LEFT_SHIFT_PRESSED), kEnter});
  EXPECT_EQ(std::u16string(password_), u"é");
}

TEST_F(TextEntryTest, RefusesWhatItCannotRun) {
  EXPECT_EQ(post_.ShowTextEntry(nullptr, title_, fields_.data(), 2, nullptr), EFI_UNSUPPORTED);
  {
    // Each block spoils one thing and puts it back on leaving, so that each refusal has a single
    // cause.
    const ScopedValue missing(title_, 0xFFFE);
    EXPECT_EQ(Call(), EFI_UNSUPPORTED);
  }
  {
    const ScopedValue no_buffer(fields_[1].text, nullptr);
    EXPECT_EQ(Call(), EFI_INVALID_PARAMETER);
  }
  {
    const ScopedValue too_wide(fields_[1].max_length, 79);
    EXPECT_EQ(Call(), EFI_UNSUPPORTED);
  }
  const ScopedValue no_key_codes(System().ConsoleInHandle, System().ConsoleOutHandle);
  EXPECT_EQ(Call(), EFI_NOT_READY) << "must not pass for accepted";
}

}  // namespace
}  // namespace textui
