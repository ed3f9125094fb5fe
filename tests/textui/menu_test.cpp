/*
 * Runs post menus on the host console and checks which item is highlighted, what ends the menu and
 * which index it answers with. Show starts the menu through Open, which leaves it waiting while
 * the test presses keys and reads the screen. The menu works on items_ and selected_ of the
 * fixture, so both have to stay in place until it has ended.
 */
#include "engine/state.h"
#include "platform/text/format.h"
#include "tests/textui/text_screen.h"

namespace textui {
namespace {

using host::kEnter;

class MenuTest : public TextScreenTest {
 protected:
  void Show(uint16_t selected = 0, EFI_STRING_ID help = 0) {
    selected_ = selected;
    // The parameters are captured by value because the menu goes on running after Show has
    // returned, while the members are reached through this.
    Open([=, this] {
      return post_.ShowPostMenu(nullptr, title_, help, items_.data(),
                                static_cast<uint16_t>(items_.size()), &selected_);
    });
  }
  static PostMenuItem Item(std::u16string_view text, MenuItemKind kind = MenuItemKind::Normal) {
    return {.string_id = AddText(text), .kind = kind};
  }
  bool IsHighlighted(std::u16string_view text) { return AttributeOf(text) == kHighlightAttribute; }

  const EFI_STRING_ID title_ = AddText(u"Pick");
  std::vector<PostMenuItem> items_;
  uint16_t selected_ = 0;
};

TEST_F(MenuTest, SkipsWhatCannotBeChosenAndAnswersInTheCallersOrder) {
  items_ = {Item(u"Alpha"),
            {.string_id = PostMenuItem::kHidden},
            {.string_id = PostMenuItem::kSeparator},
            Item(u"Beta", MenuItemKind::Disabled),
            Item(u"Gamma"),
            {.hot_key = {.scan_code = SCAN_F9}, .kind = MenuItemKind::AbortKey}};
  // Down passes the hidden item, the separator and the disabled Beta, and lands on Gamma. The
  // answer is 4, its place in the caller's array and not among the shown rows.
  Show();
  EXPECT_EQ(AttributeOf(u"Beta"), 0x17);
  EXPECT_TRUE(console().Contains(u"├─────────────┤")) << console().Dump();
  firmware_.Press({SCAN_DOWN, kEnter});
  EXPECT_EQ(status_, EFI_SUCCESS);
  EXPECT_EQ(selected_, 4);
  // The menu writes into the caller's items: one marked by kHidden in its string id comes back
  // with the Hidden kind.
  EXPECT_EQ(items_[1].kind, MenuItemKind::Hidden);
  EXPECT_EQ(Frame().width, 0U) << "the screen is put back";

  // The shown rows are Alpha, the separator, Beta and Gamma, so 3 means Gamma here, though
  // items_[3] is Beta.
  Show(3);
  EXPECT_TRUE(IsHighlighted(u"Gamma")) << "the first index counts in the shown order";
  // With an AbortKey item in the list Esc no longer ends the menu; only that item's key, F9, does.
  firmware_.Press(SCAN_ESC);
  EXPECT_EQ(status_, kStillRunning);
  firmware_.Press(SCAN_F9);
  EXPECT_EQ(status_, EFI_ABORTED);
}

TEST_F(MenuTest, NeverLandsOnASeparatorOrChoosesADisabledItem) {
  const PostMenuItem twin = Item(u"Twin");
  items_ = {{}, twin, twin, {}};
  Show();
  // The menu opens on index 1, as 0 is a separator. Up wraps to 2 and Down wraps back to 1.
  firmware_.Press({SCAN_UP, SCAN_DOWN, kEnter});
  EXPECT_EQ(selected_, 1) << "items that share a label keep their own index";

  items_ = {Item(u"Off", MenuItemKind::Disabled), {}};
  Show();
  // With nothing to choose, Enter is ignored, and Esc is the way out.
  firmware_.Press({SCAN_DOWN, kEnter});
  EXPECT_EQ(status_, kStillRunning);
  firmware_.Press(SCAN_ESC);
  EXPECT_EQ(status_, EFI_ABORTED);
}

TEST_F(MenuTest, ScrollsAndStaysOnTheScreen) {
  for (int i = 0; i < 30; ++i) items_.push_back(Item(platform::WideSPrint(u"item %02d", i)));
  Show(0, AddText(std::u16string(150, u'h')));
  // On the screen of 100 columns a width of 90 leaves 5 on each side, and the longer help line is
  // cut with dots.
  EXPECT_EQ(Frame().left, 5U);
  EXPECT_EQ(Frame().width, 90U);
  EXPECT_TRUE(console().Contains(u"hhh... │")) << console().Dump();
  EXPECT_TRUE(console().Contains(u"item 18") && console().Contains(u"▲") &&
              console().Contains(u"▼"));
  EXPECT_FALSE(console().Contains(u"item 19"));

  // Page Down does not move the highlight. Up wraps to 29, and the nineteen visible rows then
  // begin at 29 - 18 = 11.
  firmware_.Press(SCAN_PAGE_DOWN);
  EXPECT_TRUE(IsHighlighted(u"item 00"));
  firmware_.Press(SCAN_UP);
  EXPECT_TRUE(IsHighlighted(u"item 29"));
  EXPECT_TRUE(console().Contains(u"item 11"));
  firmware_.Press(SCAN_ESC);

  UseNarrowConsole();
  std::u16string tall_help;
  for (int i = 0; i < 40; ++i) tall_help += u"help\r\n";
  // Even with forty lines of help, twelve items stay in view. Items 00 to 11 show first, and a
  // step to 12 scrolls by one.
  Show(11, AddText(tall_help));
  EXPECT_EQ(Frame().top, 0U);
  EXPECT_EQ(Frame().bottom(), 23U);
  firmware_.Press(SCAN_DOWN);
  EXPECT_TRUE(IsHighlighted(u"item 12") && console().Contains(u"item 01"));
  EXPECT_FALSE(console().Contains(u"item 00"));
  firmware_.Press(SCAN_ESC);
}

TEST_F(MenuTest, HotKeysChooseShownAndHiddenItems) {
  items_ = {Item(u"Alpha"), Item(u"Beta"), Item(u"Off", MenuItemKind::Disabled),
            Item(u"Secret", MenuItemKind::Hidden)};
  items_[1].hot_key.character = u'b';
  items_[2].hot_key.character = u'o';
  items_[3].hot_key.character = u's';
  Show();
  // The o belongs to a disabled item and is ignored, so b is the key that ends the menu.
  firmware_.Type(u"ob");
  // The unary plus promotes the uint16_t to int, which gives both pairs the same second type.
  EXPECT_EQ(std::pair(status_, +selected_), std::pair(EFI_SUCCESS, 1));
  Show();
  // A hidden item's key also ends the menu with success, but the answer is the highlighted index
  // 0, not the hidden item's 3.
  firmware_.Type(u"s");
  EXPECT_EQ(std::pair(status_, +selected_), std::pair(EFI_SUCCESS, 0)) << "the highlighted item";
}

TEST_F(MenuTest, CallbacksMayChangeTheMenuWhileItIsOpen) {
  items_ = {Item(u"A very long first item"), Item(u"Once"), Item(u"Last")};
  items_[1].context = items_.data();
  // Runs on Enter and leaves the menu open. It shortens the widest label and disables its own
  // item, so the menu has to be measured again and the highlight has to move on.
  items_[1].callback = [](void* context, void* /*menu*/, uint16_t* selected) EFIAPI {
    auto* items = static_cast<PostMenuItem*>(context);
    items[0].string_id = AddText(u"Short");
    items[*selected].kind = MenuItemKind::Disabled;
  };
  // An index far outside the list. The menu must not take it over: after Esc the answer is still
  // 2.
  items_[2].callback = [](void* /*context*/, void* /*menu*/, uint16_t* selected)
                           EFIAPI { *selected = 999; };
  Show(1);
  const size_t old_left = Frame().left;
  firmware_.Press(kEnter);
  EXPECT_TRUE(console().Contains(u"Short") && console().Contains(u" Pick "));
  EXPECT_GT(Frame().left, old_left) << "nothing is left of the wider menu";
  EXPECT_TRUE(IsHighlighted(u"Last"));

  firmware_.Press({kEnter, SCAN_ESC});
  EXPECT_EQ(std::pair(status_, +selected_), std::pair(EFI_ABORTED, 2));
}

TEST_F(MenuTest, RefusesWhatItCannotRun) {
  EXPECT_EQ(post_.ShowPostMenu(nullptr, 0, 0, nullptr, 1, &selected_), EFI_INVALID_PARAMETER);
  items_ = {Item(u"Secret", MenuItemKind::Hidden)};
  Show();
  EXPECT_EQ(status_, EFI_UNSUPPORTED);

  items_ = {Item(u"Alpha")};
  {
    // At a raised task priority the firmware does not allow waiting for events, so the menu is
    // refused before it opens. The block ends the raised level ahead of the next check.
    const ScopedTpl in_notification(TPL_CALLBACK);
    EXPECT_EQ(post_.ShowPostMenu(nullptr, 0, 0, items_.data(), 1, &selected_), EFI_NOT_READY);
  }
  engine::State().post_state = PostState::QuietPost;
  Show();
  EXPECT_EQ(status_, EFI_NOT_READY);
}

}  // namespace
}  // namespace textui
