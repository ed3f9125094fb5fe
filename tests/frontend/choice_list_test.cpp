#include "frontend/tree/layout_node.h"
#include "frontend/tree/shown_page.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/option_list.h"
#include "tests/support/setup_fixture.h"

namespace {

class ChoiceLists : public tests::SetupTest {
 protected:
  static constexpr char kPrompt[] = "Memory Frequency";  // Auto and eleven frequencies.

  Bytes StoredTweaker() {
    for (const host::Variables::Variable& variable : machine.variables().all()) {
      if (variable.name == u"TweakerSetup") return variable.data;
    }
    return {};
  }

  // The list that Enter on the row has opened, or null.
  const gui::COptionList* OpenList() {
    if (!FocusRow(kPrompt)) return nullptr;
    machine.Press(host::kEnter);
    const frontend::LayoutNode* node = frontend::FocusedNode();
    if (node == nullptr || node->type != frontend::LayoutType::ComboBox) return nullptr;
    return node->WidgetAs<gui::CComboBox>()->GetOpenList();
  }
};

TEST_F(ChoiceLists, ALongListOpensOnTheStoredOptionAndEnterKeepsIt) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(Choose(kPrompt, "DDR4-3600"));
  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  const Bytes stored = StoredTweaker();
  ASSERT_FALSE(stored.empty());

  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  const gui::COptionList* list = OpenList();
  ASSERT_NE(list, nullptr);
  SavePicture("long_choice_list");
  EXPECT_EQ(list->GetHighlightedIndex(), 11U);
  const int row = list->GetRow(0).GetLayer().GetHeight();
  EXPECT_GE(list->GetLayer().GetHeight(), 10 * row);
  EXPECT_LT(list->GetLayer().GetHeight(), 11 * row);
  const platform::Rect shown = list->GetLayer().GetBounds();
  EXPECT_TRUE(shown.Contains(list->GetRow(11).GetLayer().GetBounds()));

  machine.Press(host::kEnter);
  EXPECT_EQ(ValueOf(kPrompt), "DDR4-3600");
  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(StoredTweaker(), stored);

  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  list = OpenList();
  ASSERT_NE(list, nullptr);
  machine.Press({SCAN_HOME, SCAN_PAGE_DOWN});
  EXPECT_EQ(list->GetHighlightedIndex(), 11U);
}

}  // namespace
