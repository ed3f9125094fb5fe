#include "gui/widgets/combo_box.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/option_markup.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/value_text.h"
#include "gui/widgets/vertical_list_container.h"
#include "tests/gui/widget_fixture.h"
#include "tests/support/allocations.h"

namespace gui {
namespace {

using enum PropertyId;
using tests::At;
using Options = std::vector<std::u16string>;
using Indexes = std::vector<uint64_t>;

constexpr platform::Colour kHighlight = 0xFF11505A;

Options Numbered(int count) {
  Options options;
  for (int i = 0; i < count; ++i) options.push_back(u"Option " + IntToDecimalText(i));
  return options;
}

class OptionLists : public tests::WidgetTest {
 protected:
  // Its owner binds whatever it commits, as a page does.
  template <typename Widget>
  Widget& AddChoice(CWidget& container, int y, Options options, size_t index) {
    auto& widget = Add<Widget>(container,
                               At(20, y, 200, 30,
                                  {{TextSize, 15},
                                   {TextColour, platform::kWhite},
                                   {ItemTextColour, platform::kWhite},
                                   {ItemBackgroundFocused, kHighlight}}),
                               {ValueKind::Choice, index, ChoiceList{std::move(options)}, true});
    ItemOf(widget).react = [this, &widget](ItemEvent& event) {
      if (event.code != ItemEventCode::Commit) return;
      commits_.push_back(*event.value.AsNumber());
      widget.SetItemList(widget.GetItemList());
      widget.Bind(event.value);
    };
    Focus(widget);
    return widget;
  }

  CComboBox& AddCombo(Options options, size_t index = 0) {
    return AddChoice<CComboBox>(page_, 20, std::move(options), index);
  }

  void PressAll(std::initializer_list<host::Key> keys) {
    for (const host::Key key : keys) Press(key);
    Settle();
  }

  // The highlighted row is wholly in view, and no other looks highlighted.
  void ExpectHighlight(const COptionList& list, size_t index) {
    ASSERT_EQ(list.GetHighlightedIndex(), index);
    const platform::Rect row = list.GetRow(index).GetLayer().GetBounds();
    EXPECT_TRUE(list.GetLayer().GetBounds().Contains(row));
    EXPECT_GT(CountPixels(row, kHighlight), 0);
    EXPECT_EQ(CountPixels(list.GetLayer().GetBounds(), kHighlight), CountPixels(row, kHighlight));
  }

  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 1024, 768));
  Indexes commits_;
};

TEST_F(OptionLists, LongListOpensTenRowsHighOnTheStoredOption) {
  auto& combo = AddCombo(Numbered(12), 11);
  EXPECT_EQ(combo.GetOpenList(), nullptr);
  PressAll({host::kEnter});
  const COptionList& list = *combo.GetOpenList();
  EXPECT_EQ(list.GetLayer().GetHeight(), 10 * list.GetRow(0).GetLayer().GetHeight() + 8);
  EXPECT_FALSE(PageSlideIdle());
  ExpectHighlight(list, 11);

  for (const auto& [key, index] : {std::pair{SCAN_DOWN, 11},
                                   {SCAN_HOME, 0},
                                   {SCAN_UP, 0},
                                   {SCAN_PAGE_DOWN, 11},
                                   {SCAN_PAGE_UP, 0},
                                   {SCAN_END, 11}}) {
    PressAll({key});
    ExpectHighlight(list, index);
  }
  PressAll({host::kEnter});
  EXPECT_EQ(commits_, Indexes{11});
  EXPECT_EQ(combo.GetOpenList(), nullptr);
  EXPECT_TRUE(PageSlideIdle());
  ExpectNoStalePixels();
}

TEST_F(OptionLists, EveryWayOfClosingForgetsTheHighlight) {
  auto& combo = AddCombo(Numbered(5), 1);
  const std::function<void()> closers[] = {[&] { Press(SCAN_ESC); }, [&] { Press(SCAN_LEFT); },
                                           [&] { Click(600, 600); },
                                           [&] { Click(combo.GetLayer()); }, [&] { Focus(combo); }};
  for (const auto& close : closers) {
    PressAll({host::kEnter, SCAN_DOWN, SCAN_DOWN});
    ExpectHighlight(*combo.GetOpenList(), 3);
    close();
    EXPECT_EQ(combo.GetOpenList(), nullptr);
  }
  EXPECT_TRUE(commits_.empty());
  EXPECT_TRUE(ItemOf(page_).events.empty()) << "Esc must not leave the page";
  PressAll({host::kEnter, host::kEnter});
  EXPECT_EQ(commits_, Indexes{1});
}

TEST_F(OptionLists, PointerChoosesAlsoInAModalDialog) {
  auto& combo = AddCombo(Numbered(5));
  Focus(AddButton(page_, u"Elsewhere", 10, 10));
  front_end_.popup_active = true;
  Click(combo.GetLayer());
  Click(combo.GetOpenList()->GetRow(3).GetLayer());
  EXPECT_EQ(commits_, Indexes{3});
  EXPECT_EQ(combo.GetText(), u"Option 3");
  EXPECT_EQ(Focused(), &combo);
  EXPECT_FALSE(front_end_.list_choice);

  combo.SetState(WidgetState::Disabled);
  Click(combo.GetLayer());
  EXPECT_EQ(combo.GetOpenList(), nullptr);
}

TEST_F(OptionLists, ListOpensUpwardAtTheFootOfItsContainerAndLeavesTheRowsInPlace) {
  auto& column = Add<CVerticalListContainer>(page_, At(0, 300, 400, 200));
  std::vector<CComboBox*> combos;
  for (int i = 0; i < 5; ++i) {
    auto& row = Add<CRowContainer>(column, At(0, 0, 400, 40, {{StartY, 8}}));
    combos.push_back(&AddChoice<CComboBox>(row, 8, Numbered(3), 0));
  }
  const platform::Rect low = combos.back()->GetLayer().GetBounds();
  PressAll({host::kEnter});
  EXPECT_EQ(combos.back()->GetOpenList()->GetLayer().GetBounds().bottom, low.top - 6);

  const platform::Rect high = combos.front()->GetLayer().GetBounds();
  Click(combos.front()->GetLayer());
  column.GetScrolledLayer().Layout();
  EXPECT_EQ(combos.back()->GetOpenList(), nullptr);
  EXPECT_EQ(combos.front()->GetOpenList()->GetLayer().GetAbsoluteY(), high.bottom + 2);
  EXPECT_EQ(combos.front()->GetLayer().GetBounds(), high);
}

TEST_F(OptionLists, ListGoesWithItsPageEvenFromInsideTheCommit) {
  auto& combo = AddCombo(Numbered(3));
  ItemOf(combo).react = [&](ItemEvent&) { page_.GetLayer().RemoveAllChildren(); };
  PressAll({host::kEnter, host::kEnter, SCAN_DOWN});
  AddCombo(Numbered(3)).OpenList();
  Root().RemoveChild(page_.GetLayer());
  Draw();
  EXPECT_EQ(Root().GetFirstChild(), nullptr);
  EXPECT_TRUE(PageSlideIdle());
}

TEST_F(OptionLists, StatusOptionIsNeitherListedNorSteppedTo) {
  auto& combo = AddCombo({u"Off", u"On", u"[:N_00_B____]"});
  PressAll({u'+', u'+', u'-', host::kEnter, SCAN_END});
  EXPECT_EQ(commits_, (Indexes{1, 0, 1}));
  EXPECT_EQ(combo.GetOpenList()->GetRowCount(), 2U);
}

TEST_F(OptionLists, MarkupColoursTheBoxOnlyWhileItApplies) {
  auto& combo = AddCombo({u"Enabled", u"Disabled", u"[:S_04_R____]Off"});
  const CLayer& text = combo.GetTextView().GetLayer();
  const platform::Rect arrow = platform::Rect::At(200, 25, 16, 20);
  EXPECT_EQ(combo.GetText(), u"Off");
  EXPECT_EQ(text.GetForegroundColour(), 0xFFFF0037);
  EXPECT_FALSE(combo.GetLayer().GetOutline());
  EXPECT_EQ(CountPixels(arrow, 0xFFFF0037), 0);

  combo.SetItemList(ChoiceList{
      {u"[:C_05_FFFF0000_FF0000FF]Turbo", u"Plain", u"[:C_FF", u"[:C_00_FFFF0000_FF0000FF]Turbo"}});
  combo.Bind(0);
  EXPECT_EQ(combo.GetText(), u"Turbo");
  EXPECT_TRUE(combo.GetLayer().GetOutline());
  EXPECT_GT(CountPixels(arrow, 0xFFFF0000), 0);
  EXPECT_EQ(ColourAt(150, 35), 0xFF0000FF);

  combo.Bind(2);
  EXPECT_EQ(combo.GetText(), u"[:C_FF");
  EXPECT_EQ(text.GetForegroundColour(), platform::kWhite);
  EXPECT_NE(ColourAt(150, 35), 0xFF0000FF);
  // Markup that gives no length shows nothing of its own: the text and its colours stay.
  combo.Bind(1);
  combo.Bind(3);
  EXPECT_EQ(combo.GetText(), u"Plain");
  EXPECT_EQ(text.GetForegroundColour(), platform::kWhite);
  EXPECT_NE(ColourAt(150, 35), 0xFF0000FF);
  combo.Bind(4);
  EXPECT_EQ(combo.GetText(), u"Plain");
}

TEST_F(OptionLists, KeysCommitTheHighlightedOptionAndNoMarkupIsShown) {
  auto& combo = AddCombo({u"Off", u"[:C_00_FFFF0000_FF0000FF]Turbo", u"Low", u"High"}, 0);
  PressAll({host::kEnter});
  const COptionList& list = *combo.GetOpenList();
  for (size_t row = 0; row < list.GetRowCount(); ++row) {
    EXPECT_FALSE(list.GetRow(row).GetTextView().GetText().starts_with(u"[:")) << row;
  }
  // Nor are its colours taken: the row looks like any other that is not highlighted.
  const COptionRow& coloured = list.GetRow(1);
  const COptionRow& plain = list.GetRow(2);
  EXPECT_EQ(coloured.GetTextView().GetLayer().GetForegroundColour(),
            plain.GetTextView().GetLayer().GetForegroundColour());
  EXPECT_EQ(coloured.GetBox().fill, plain.GetBox().fill);
  PressAll({SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, host::kEnter});
  EXPECT_EQ(commits_, Indexes{3});
  EXPECT_EQ(combo.GetText(), u"High");
  EXPECT_EQ(combo.GetOpenList(), nullptr);

  PressAll({host::kEnter, SCAN_UP, host::kEnter});
  EXPECT_EQ(commits_, (Indexes{3, 2}));
  EXPECT_EQ(combo.GetText(), u"Low");
}

TEST_F(OptionLists, BoxFollowsTheLookWhereTheTextKeepsAnotherColour) {
  constexpr platform::Colour kFill = 0xFF102030;
  constexpr platform::Colour kHoverFill = 0xFF405060;
  auto& combo = Add<CComboBox>(
      page_,
      At(20, 20, 200, 30,
         {{TextColour, platform::kWhite}, {FillColour, kFill}, {FillColourHover, kHoverFill}}),
      {ValueKind::Choice, 0, ChoiceList{{u"Plain", u"[:C_05_FFFF0000_FF0000FF]Turbo"}}, true});
  // Hovering, then the marked-up option while hovering, then after the pointer has left.
  const Options options{u"Plain", u"Plain", u"Turbo", u"Turbo"};
  const platform::Colour fills[] = {kFill, kHoverFill, kHoverFill, 0xFF0000FF};
  for (size_t step = 0; step < options.size(); ++step) {
    SCOPED_TRACE(step);
    if (step == 1) MovePointer(150, 35);
    if (step == 2) combo.Bind(1);
    if (step == 3) MovePointer(600, 600);
    Draw();
    EXPECT_EQ(combo.GetText(), options[step]);
    EXPECT_EQ(ColourAt(150, 35), fills[step]);
  }
  EXPECT_EQ(combo.GetTextView().GetLayer().GetForegroundColour(), 0xFFFF0000);
}

TEST(OptionMarkup, NeverReadsPastTheText) {
  const std::u16string coloured = u"[:C_FF_FFFF0000_FF0000FF]Turbo";
  const std::u16string status = u"[:S_FF_R____]Off";
  for (size_t length = 0; length <= coloured.size(); ++length) {
    const auto option = ParseColouredOption(std::u16string_view(coloured).substr(0, length));
    ASSERT_EQ(option.has_value(), length >= 25);
    EXPECT_TRUE(!option || option->text == coloured.substr(25, length - 25));
    const ChoiceList choices{{u"A", u"B", status.substr(0, length)}};
    EXPECT_EQ(ParseOptionStatusHeader(choices).has_value(), length >= 13);
  }
  EXPECT_FALSE(ParseColouredOption(u"[:C_05_FFFF00zz_FF0000FF]Turbo"));
  EXPECT_TRUE(ParseColouredOption(u"[:C_00_FFFF0000_FF0000FF]Turbo")->text.empty());

  for (const auto& [header, shown] : {std::pair{u"[:S_FF_R____]Off", u"Off"},
                                      {u"[:S_03_R____]Off", u"Offbled"},
                                      {u"[:S_0a_R____]Off", u"Enabled"}}) {
    const ChoiceList choices{{u"A", u"B", header}};
    EXPECT_EQ(ParseOptionStatusHeader(choices)->LaidOver(u"Enabled"), shown);
  }
}

TEST_F(OptionLists, StandAloneListKeepsItsKeysAndItsHighlightInStep) {
  auto& list = AddChoice<COptionList>(page_, 20, Numbered(4), 3);
  PressAll({u'+', SCAN_DOWN, SCAN_DOWN, SCAN_ESC});
  EXPECT_EQ(ItemOf(list).TakeCodes(), (std::vector{ItemEventCode::Commit, ItemEventCode::Cancel}));
  ExpectHighlight(list, 0);
  PressAll({host::kEnter, u'-'});
  EXPECT_EQ(commits_, (Indexes{0, 0, 3}));

  // A list that does not take the focus still commits its steps, and stays as it was.
  list.SetFocusable(false);
  list.OnAction(EngineAction::Plus);
  EXPECT_EQ(commits_, (Indexes{0, 0, 3, 0}));
  EXPECT_FALSE(list.GetLayer().GetFocusable());
  list.SetFocusable(true);

  front_end_.popup_active = true;
  Click(list.GetRow(2).GetLayer());
  EXPECT_EQ(front_end_.list_choice, 2);
  EXPECT_EQ(commits_.size(), 4U);
}

TEST_F(OptionLists, OnlyAPressOutsideCancels) {
  auto& list = AddChoice<COptionList>(page_, 20, Numbered(4), 0);
  list.ApplyProperties(PropertyList{{CancelOnOutsidePress, true}});
  Click(list.GetRow(1).GetLayer());
  Click(600, 600);
  EXPECT_EQ(ItemOf(list).TakeCodes(), (std::vector{ItemEventCode::Commit, ItemEventCode::Cancel}));
}

TEST_F(OptionLists, RowsFollowTheOptionsFromManyToNone) {
  auto& list = AddChoice<COptionList>(page_, 20, Numbered(255), 254);
  ExpectHighlight(list, 254);
  ItemList same = list.GetItemList();
  EXPECT_EQ(tests::CountAllocations([&] { list.SetItemList(std::move(same)); }), 0U);

  list.SetItemList(ChoiceList{Numbered(2)});
  EXPECT_EQ(list.GetContentLayer()->GetLastChild(), &list.GetRow(1).GetLayer());
  ExpectHighlight(list, 0);

  list.SetItemList(ChoiceList{});
  const std::initializer_list<host::Key> keys{host::kEnter, {u'+'},         {u'-'},
                                              {SCAN_UP},    {SCAN_PAGE_UP}, {SCAN_END}};
  PressAll(keys);
  AddCombo({});
  PressAll(keys);
  EXPECT_TRUE(commits_.empty());
}

}  // namespace
}  // namespace gui
