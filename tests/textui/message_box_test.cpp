/*
 * Checks the message boxes, the progress box and the timed info box by their drawn cells, answers
 * and effect on the screen behind them. Ask and AskEx start a modal box through Open, so the test
 * can press keys while the call is waiting; TextBox calls directly, since its operations return at
 * once. choice_, key_ and box_ receive the results and live in the fixture because they must
 * outlast the helper that passed their addresses. The later tests change the post state, which
 * decides what is left on the screen when a box closes.
 */
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "tests/textui/text_screen.h"
#include "textui/popups/message_services.h"
#include "textui/screen/screen.h"

namespace textui {
namespace {

using host::Call;
using host::kEnter;
using host::Key;

class MessageBoxTest : public TextScreenTest {
 protected:
  // Stands in choice_ before a call, so a box that ends without writing a choice can be told from
  // one that answers 0.
  static constexpr uint8_t kUntouched = 0xAA;

  void Ask(const std::u16string& message, BoxType type) {
    // Capturing by value copies the string itself, which keeps message.c_str() valid while the box
    // waits.
    Open([=, this] { return post_.ShowMessageBox(u"T", message.c_str(), type, &choice_); });
  }
  void AskEx(BoxType type, const std::vector<uint16_t>& buttons = {},
             const std::vector<PostKey>& hot_keys = {}, BoxStyle style = BoxStyle::Normal) {
    choice_ = kUntouched;
    // The vectors are copied into the lambda too, so temporaries and default arguments may be
    // passed for them.
    Open([=, this] {
      return post_.ShowMessageBoxEx(u"T", u"Which one do you want to use?", u"legend", style, type,
                                    buttons.data(), static_cast<uint16_t>(buttons.size()),
                                    hot_keys.data(), static_cast<uint16_t>(hot_keys.size()),
                                    &choice_, &key_);
    });
  }
  // box_ carries the box from Open to the later Update and Close calls, so the operations of a
  // test belong to one box.
  EFI_STATUS TextBox(TextBoxOperation operation, const char16_t* message, uint64_t percent = 0) {
    return post_.ShowTextBox(operation, u"T", message, u"legend", percent, &box_, &key_);
  }

  uint8_t choice_ = kUntouched;
  PostKey key_;
  void* box_ = nullptr;
};

TEST_F(MessageBoxTest, IsCentredWithTheFirstButtonHighlighted) {
  Ask(u"Proceed with test?", BoxType::YesNo);
  // The message's 18 characters, a space on each side and the borders make 22 columns. On a screen
  // of 100 by 31 the box of seven rows begins at column (100 - 22) / 2 = 39 and row (31 - 7) / 2 =
  // 12.
  const std::u16string_view rows[] = {
      u"┌──────── T ─────────┐", u"│                    │", u"│ Proceed with test? │",
      u"│                    │", u"├────────────────────┤", u"│    Yes    No       │",
      u"└────────────────────┘",
  };
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(TextAt(39, 12 + i, 22), rows[i]);
  EXPECT_EQ(AttributeOf(u"┌"), 0x1F);
  EXPECT_EQ(AttributeOf(u"Yes"), 0x0F);
  EXPECT_EQ(AttributeOf(u"No"), 0x1F);
  // The box covers columns 39 to 60 and rows 12 to 18, so this cell is two columns to its right
  // and one row below.
  EXPECT_EQ(console().At(62, 19).attribute, 0x00) << "the shadow";

  // Counted after the box is drawn, so that only output sent while waiting would change the
  // number.
  const size_t strings = firmware_.calls().Count(Call::OutputString);
  firmware_.RunFor(1000);
  EXPECT_EQ(firmware_.calls().Count(Call::OutputString), strings) << "waiting sends nothing";
  firmware_.Press(SCAN_RIGHT);
  EXPECT_EQ(AttributeOf(u"No"), 0x0F);
  firmware_.Press(SCAN_ESC);
}

TEST_F(MessageBoxTest, AnswersWithTheChosenButton) {
  // The highlight stops at either end: two steps right in YesNo stay on 1, and two steps left in
  // OkCancel stay on 0. Esc answers 1 even where Ok is the only button.
  const struct {
    BoxType type;
    std::vector<Key> keys;
    uint8_t choice;
  } cases[] = {
      {BoxType::YesNo, {kEnter}, 0},
      {BoxType::YesNo, {SCAN_RIGHT, SCAN_RIGHT, kEnter}, 1},
      {BoxType::OkCancel, {SCAN_RIGHT, SCAN_LEFT, SCAN_LEFT, kEnter}, 0},
      {BoxType::YesNo, {SCAN_ESC}, 1},
      {BoxType::Ok, {SCAN_RIGHT, kEnter}, 0},
      {BoxType::Ok, {SCAN_ESC}, 1},
      {BoxType::NoButtons, {kEnter, SCAN_ESC}, 1},
  };
  for (const auto& [type, keys, choice] : cases) {
    Ask(u"?", type);
    for (const Key& key : keys) {
      // Checked before each key, so a box that closes too early fails here. In the last case this
      // shows that Enter does not end a box without buttons.
      ASSERT_EQ(status_, kStillRunning);
      firmware_.Press(key);
    }
    EXPECT_EQ(status_, EFI_SUCCESS);
    EXPECT_EQ(choice_, choice);
  }
}

TEST_F(MessageBoxTest, GrowsForItsButtonsAndShrinksToTheScreen) {
  Ask(u"?", BoxType::OkCancel);
  // The one-character message is narrower than the buttons, so they set the width.
  EXPECT_TRUE(console().Contains(u"│Ok Cancel│")) << console().Dump();
  firmware_.Press(kEnter);

  UseNarrowConsole();
  ClearScreen();
  // The message is far larger than the screen of 80 by 24. The box is cut to fit, and its buttons
  // must remain visible.
  Ask(std::u16string(20000, u'x'), BoxType::YesNo);
  EXPECT_EQ(Frame().width, 45U);
  EXPECT_EQ(Frame().height, 22U);
  EXPECT_EQ(AttributeOf(u"Yes"), 0x0F);
  firmware_.Press(kEnter);
}

TEST_F(MessageBoxTest, HotKeyEndsItWithoutAChoice) {
  AskEx(BoxType::OkCancel, {}, {{.scan_code = SCAN_F5}});
  // Ctrl+F5 does not match a hot key given without modifiers; plain F5 does, and is reported in
  // key_.
  firmware_.Press(Key(SCAN_F5).With(EFI_LEFT_CONTROL_PRESSED));
  EXPECT_EQ(status_, kStillRunning);
  firmware_.Press(SCAN_F5);
  EXPECT_EQ(status_, EFI_SUCCESS);
  EXPECT_EQ(key_.scan_code, 0x0F);
  EXPECT_EQ(choice_, kUntouched);

  AskEx(BoxType::NoButtons);
  EXPECT_TRUE(console().Contains(u"─ legend ─"));
  // With neither buttons nor hot keys, an ordinary key ends this box, and again no choice is
  // written.
  firmware_.Press(u'x');
  EXPECT_EQ(status_, EFI_SUCCESS);
  EXPECT_EQ(choice_, kUntouched);
}

TEST_F(MessageBoxTest, TakesOneToFourCustomButtons) {
  const std::vector buttons = {AddText(u"One"), AddText(u"Two"), AddText(u"Much too long a label")};
  // The second round shows that the custom labels work again after a box that used them has
  // closed.
  for (int round = 0; round < 2; ++round) {
    AskEx(BoxType::Custom, buttons, {}, BoxStyle::Alert | BoxStyle::ClearScreen);
    EXPECT_EQ(AttributeOf(u"Which one"), 0x4F);
    // Three steps among three buttons stop at the last one, index 2.
    firmware_.Press({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT});
    EXPECT_EQ(AttributeOf(u"Much too l"), 0x0F);
    firmware_.Press(kEnter);
    EXPECT_EQ(choice_, 2);
  }

  // Justification is combined into the type, so the limits on custom buttons have to hold with it
  // and without it. Five are too many, none is an invalid call, and ShowMessageBox has no way to
  // pass them at all.
  for (const BoxType type : {BoxType::Custom, Justified(BoxType::Custom, Justification::Left)}) {
    AskEx(type, std::vector(5, buttons[0]));
    EXPECT_EQ(status_, EFI_UNSUPPORTED);
    AskEx(type);
    EXPECT_EQ(status_, EFI_INVALID_PARAMETER);
    Ask(u"?", type);
    EXPECT_EQ(status_, EFI_INVALID_PARAMETER);
  }
}

TEST_F(MessageBoxTest, DoesNotWaitForAKeyThatCannotCome) {
  {
    const ScopedTpl in_notification(TPL_CALLBACK);
    EXPECT_EQ(post_.ShowMessageBox(u"T", u"?", BoxType::Ok, &choice_), EFI_NOT_READY);
    // A refused call still writes the choice: kNoChoice has replaced kUntouched.
    EXPECT_EQ(choice_, kNoChoice);
  }
  const ScopedValue no_key_codes(System().ConsoleInHandle, System().ConsoleOutHandle);
  EXPECT_EQ(RunMessageBoxModal({StringId::Error, StringId::InvalidPassword}, BoxType::Ok),
            kNoChoice);
  EXPECT_EQ(Frame().width, 0U);
}

TEST_F(MessageBoxTest, LeavesTheScreenAsEachStateNeeds) {
  const PromptDescriptor prompt{StringId::Error, StringId::InvalidPassword};
  // Returns whether the text behind the box and the box's own message are on the console after it
  // has closed.
  const auto show = [&](PostState state) {
    engine::State().post_state = state;
    ClearScreen();
    DrawTextAt(0, 0, u"behind", kDefaultAttribute);
    Open([&] { return RunMessageBoxModal(prompt, BoxType::Ok); });
    EXPECT_TRUE(console().Contains(u" ERROR "));
    EXPECT_EQ(firmware_.console_control().mode(), ConsoleMode::Text);
    firmware_.Press(kEnter);
    return std::pair(console().Contains(u"behind"), console().Contains(u"Invalid Password"));
  };
  auto* control = firmware_.console_control().protocol();
  control->SetMode(control, ConsoleMode::Graphics);
  // BootFlow leaves the box standing over the old text, GraphicalSetup removes it and restores the
  // text, and Booting keeps the box but not what was behind it.
  EXPECT_EQ(show(PostState::BootFlow), std::pair(true, true));
  EXPECT_EQ(show(PostState::GraphicalSetup), std::pair(true, false));
  EXPECT_EQ(show(PostState::Booting), std::pair(false, true));
  // Each box switched the console to text mode; the graphics mode set before the first one is back
  // after the last.
  EXPECT_EQ(firmware_.console_control().mode(), ConsoleMode::Graphics);
}

TEST_F(MessageBoxTest, OverTextPostThePixelsComeBackAndTheNextBoxIsDrawnInFull) {
  engine::State().post_state = PostState::TextPost;
  auto* graphics = firmware_.display().protocol();
  SetGraphicsOutput(graphics);
  // The fields run blue, green, red, reserved, so these bytes read back as the pixel 0x112233.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL logo{0x33, 0x22, 0x11, 0};
  graphics->Blt(graphics, &logo, EfiBltVideoFill, 0, 0, 0, 0, 10, 10, 0);

  for (int round = 0; round < 2; ++round) {
    Ask(u"Proceed with test?", BoxType::Ok);
    EXPECT_TRUE(console().Contains(u"Proceed with test?"));
    // Wipes the logo while the box is open, so the pixels checked after Enter can only come from a
    // saved copy.
    ClearGraphicsScreen();
    firmware_.Press(kEnter);
    EXPECT_EQ(firmware_.display().Pixel(5, 5), 0x112233U);
    // The host's console does not draw on its display, so the box has to be wiped by hand.
    System().ConOut->ClearScreen(System().ConOut);
  }
}

TEST_F(MessageBoxTest, ProgressFillsTheBarAndReportsAKey) {
  ASSERT_EQ(TextBox(TextBoxOperation::Open, u"abcdefghijklmnopqrstuvwxyz"), EFI_SUCCESS);
  // Taken after Open, so the comparison further down shows that updates add no new strings.
  const size_t strings = firmware_.calls().Count(Call::NewString);
  // The 26 letters and a space on each side make the bar 28 cells wide.
  const auto bar = [&] { return TextAt(36, 17, 28); };

  // 28 * 37 / 100 is 10.36, which rounds down to 10 full cells. The null message leaves the old
  // one standing.
  TextBox(TextBoxOperation::Update, nullptr, 37);
  EXPECT_EQ(bar(), std::u16string(10, u'█') + std::u16string(18, u' '));
  EXPECT_TRUE(console().Contains(u"─ 37% ─") && console().Contains(u"─ legend ─"));
  EXPECT_EQ(key_, PostKey{});

  firmware_.keyboard().Queue(SCAN_ESC);
  // 250 is held to 100 per cent, and the long message replaces the alphabet without widening the
  // box.
  TextBox(TextBoxOperation::Update, std::u16string(500, u'y').c_str(), 250);
  EXPECT_EQ(bar(), std::u16string(28, u'█'));
  EXPECT_TRUE(console().Contains(u"─ 100% ─"));
  EXPECT_FALSE(console().Contains(u"abc"));
  EXPECT_EQ(key_.scan_code, SCAN_ESC);
  EXPECT_EQ(firmware_.calls().Count(Call::NewString), strings);

  EXPECT_EQ(TextBox(TextBoxOperation::Close, nullptr), EFI_SUCCESS);
  // Closing twice succeeds, but an update needs an open box.
  EXPECT_EQ(TextBox(TextBoxOperation::Close, nullptr), EFI_SUCCESS);
  EXPECT_EQ(TextBox(TextBoxOperation::Update, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(post_.ShowTextBox(TextBoxOperation::Update, u"", u"", u"", 0, nullptr, nullptr),
            EFI_UNSUPPORTED);

  TextBox(TextBoxOperation::Open, nullptr);
  EXPECT_TRUE(console().Contains(u"abcdefghijklmnopqrstuvwxyz")) << "the last opening's message";
}

TEST_F(MessageBoxTest, InfoBoxTimerClosesOnlyItsOwnBox) {
  engine::State().post_state = PostState::GraphicalSetup;
  EFI_EVENT timer = nullptr;
  // The first box's time runs out at 1000, while the second is showing. At 2900 the second must
  // still stand, and by 3100 its own 3000 have passed.
  ASSERT_EQ(post_.ShowInfoBox(u"T", u"the first, longer one", 1, &timer), EFI_SUCCESS);
  EXPECT_NE(timer, nullptr);
  ASSERT_EQ(post_.ShowInfoBox(u"T", u"second", 3, nullptr), EFI_SUCCESS);

  firmware_.RunFor(2900);
  EXPECT_TRUE(console().Contains(u"second"));
  firmware_.RunFor(200);
  EXPECT_EQ(Frame().width, 0U) << console().Dump();
}

}  // namespace
}  // namespace textui
