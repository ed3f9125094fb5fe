#include <array>

#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/dialogs/text_entry_popup.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/core/timer_manager.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "protocols/post_manager.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;
using host::Key;

constexpr uint16_t Id(StringId id) { return static_cast<uint16_t>(id); }

// Another driver raises pop-ups while setup runs.
class Dialogs : public tests::SetupTest {
 protected:
  void SetUp() override { ASSERT_TRUE(EnterSetup()); }

  static POST_MANAGER_PROTOCOL& PostManager() { return *Locate<POST_MANAGER_PROTOCOL>(); }

  // Has setup's loop make the call, and comes back when it has returned or waits for the user.
  void Call(const std::function<void()>& call) {
    returned = false;
    gui::Timer timer;
    bool called = false;
    timer = gui::GetTimerManager().AddTimer(
        [this, &called, &timer, call] {
          const std::function<void()> kept = call;
          Dialogs& test = *this;
          called = true;
          timer.Cancel();
          kept();
          test.returned = true;
        },
        1);
    machine.RunUntil([&] { return called; });
    machine.RunFor(host::Firmware::kSettleTime);
  }

  void PressAll(const std::vector<Key>& keys) {
    for (const Key key : keys) machine.Press(key);
  }

  bool returned = false;
};

TEST_F(Dialogs, AMessageBoxAnswersWithItsButtonAndGivesTheFocusBack) {
  const struct {
    BoxType type;
    std::vector<std::string> buttons;
    std::vector<Key> keys;
    uint8_t choice;
  } cases[] = {
      {BoxType::Ok, {"Ok"}, {SCAN_RIGHT, kEnter}, kChoiceOk},
      {BoxType::Ok, {"Ok"}, {SCAN_ESC}, kChoiceCancel},
      {Justified(BoxType::YesNo, Justification::Left), {"Yes", "No"}, {kEnter}, kChoiceYes},
      {BoxType::YesNo, {"Yes", "No"}, {u'\t', kEnter}, kChoiceNo},
      // Hot keys are off while it waits.
      {BoxType::Custom, {"Ok", "Cancel"}, {SCAN_F10, SCAN_F1, SCAN_LEFT, kEnter}, kChoiceCancel},
  };
  const std::string focus = FocusedPrompt();
  for (const auto& [type, buttons, keys, expected] : cases) {
    uint8_t choice = kNoChoice;
    Call([&, box = type] { PostManager().ShowMessageBox(u"Title", u"100%s sure?", box, &choice); });
    std::vector<std::string> texts{"Title", "100%s sure?"};
    texts.insert(texts.end(), buttons.begin(), buttons.end());
    EXPECT_EQ(VisibleTexts(), texts);
    PressAll(keys);
    ASSERT_TRUE(returned);
    EXPECT_EQ(choice, expected);
    EXPECT_EQ(FocusedPrompt(), focus);
  }
}

TEST_F(Dialogs, AMessageOverAnotherPopUpReturnsToIt) {
  uint8_t outer = kNoChoice;
  Call([&] { PostManager().ShowMessageBox(u"Outer", u"", BoxType::YesNo, &outer); });
  Call([] { PostManager().ShowMessageBox(u"Inner", nullptr, BoxType::Ok, nullptr); });
  machine.Press(kEnter);
  EXPECT_EQ(outer, kNoChoice);
  ASSERT_TRUE(ClickText("Yes"));
  EXPECT_EQ(outer, kChoiceYes);
  EXPECT_EQ(frontend::ShownPage(), frontend::MainPage());
}

TEST_F(Dialogs, AMenuListsWhatCanBeChosenAndAnswersByPosition) {
  std::array<PostMenuItem, 5> items{
      {{.string_id = PostMenuItem::kHidden},
       {.string_id = Id(StringId::Enabled)},
       {.string_id = Id(StringId::Error), .kind = MenuItemKind::AbortKey},
       {.string_id = Id(StringId::Disabled)},
       {.string_id = Id(StringId::Enabled)}}};
  const struct {
    std::vector<Key> keys;
    EFI_STATUS status;
    uint16_t selected;
  } cases[] = {
      {{SCAN_DOWN, kEnter}, EFI_SUCCESS, 3},
      {{SCAN_DOWN, SCAN_ESC}, EFI_UNSUPPORTED, 1},
      {{SCAN_END, kEnter}, EFI_SUCCESS, 4},
      {{SCAN_DOWN, u'\t', kEnter}, EFI_UNSUPPORTED, 1},
  };
  EFI_STATUS status = EFI_NOT_READY;
  uint16_t selected = 0;
  const auto show = [&](uint16_t count) {
    Call([&, count] {
      status = PostManager().ShowPostMenu(nullptr, Id(StringId::Warning), Id(StringId::PressEnter),
                                          items.data(), count, &selected);
    });
  };
  for (const auto& expected : cases) {
    show(items.size());
    EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"WARNING", "Enabled", "Disabled", "Enabled",
                                                        "Press Enter", "Ok", "Cancel"}));
    PressAll(expected.keys);
    ASSERT_TRUE(returned);
    EXPECT_EQ(status, expected.status);
    EXPECT_EQ(selected, expected.selected);
  }
  EXPECT_EQ(items[0].kind, MenuItemKind::Hidden);

  // With nothing to list, the choice of the menu before must not come back.
  show(items.size());
  machine.Press({SCAN_END, kEnter});
  show(1);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(selected, 0);
  EXPECT_TRUE(Shows("No Valid File Available"));
  machine.Press(kEnter);
  EXPECT_TRUE(Shows("Hardware Monitor"));
}

TEST_F(Dialogs, AProgressBoxIsDrawnByEachCallAndHidesTheCursor) {
  void* box = nullptr;
  const auto operate = [&](TextBoxOperation operation, const char16_t* title, uint64_t percent,
                           void** handle) {
    EFI_STATUS status = EFI_NOT_READY;
    Call([&] {
      machine.display().TakeDrawnAreas();
      status =
          PostManager().ShowTextBox(operation, title, u"Wait", nullptr, percent, handle, nullptr);
      const bool draws = status == EFI_SUCCESS && operation != TextBoxOperation::Close;
      EXPECT_EQ(machine.display().TakeDrawnAreas().empty(), !draws);
    });
    return status;
  };
  EXPECT_EQ(operate(TextBoxOperation::Open, u"Writing", 0, &box), EFI_SUCCESS);
  EXPECT_FALSE(gui::GetRootView().GetCursorLayer().GetVisible());
  EXPECT_EQ(operate(TextBoxOperation::Update, nullptr, 300, &box), EFI_SUCCESS);
  EXPECT_EQ(operate(TextBoxOperation::Update, nullptr, 50, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"Writing", "Wait", "Progress: 44%"}));
  EXPECT_EQ(operate(TextBoxOperation::Close, nullptr, 0, &box), EFI_SUCCESS);
  EXPECT_TRUE(gui::GetRootView().GetCursorLayer().GetVisible());
  EXPECT_TRUE(Shows("Hardware Monitor"));
}

TEST_F(Dialogs, TextEntryChangesTheBufferOnlyOnACommitAndWithinItsLength) {
  std::array<char16_t, 5> text{u"ab"};
  const auto ask = [&](EFI_HII_HANDLE strings) {
    Call([&, strings] {
      frontend::ShowTextEntryDialog(strings, Id(StringId::Warning), Id(StringId::PressEnter),
                                    text.data(), text.size() - 1);
    });
  };
  ask(nullptr);
  EXPECT_TRUE(Shows("Edit Box"));
  machine.Type(u"x");
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_EQ(std::u16string(text.data()), u"ab");

  ask(engine::OwnStrings());
  machine.Type(u"c");
  ASSERT_TRUE(ClickText("Ok"));
  EXPECT_EQ(std::u16string(text.data()), u"abc");

  ask(nullptr);
  EXPECT_TRUE(Shows("WARNING"));
  machine.Type(u"defg");
  machine.Press(kEnter);
  EXPECT_EQ(std::u16string(text.data()), u"abcd");

  ask(nullptr);
  machine.Press({u'\b', SCAN_ESC});
  EXPECT_TRUE(returned);
  EXPECT_EQ(std::u16string(text.data()), u"abcd");
}

}  // namespace
