#include <map>

#include "gui/widgets/tree_node_container.h"
#include "gui/widgets/vertical_list_container.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using platform::Colour;

constexpr int kRow = CTreeNodeContainer::kHeaderHeight;
constexpr Colour kExpanded = 0xFF00FF00;
constexpr Colour kCollapsed = 0xFFFF0000;
constexpr Colour kAction = 0xFF0000FF;
constexpr Colour kActionLit = 0xFFFFFF00;

// a (b (c, d), x which is disabled, e), f (g), h: in a list four rows high.
class Tree : public tests::WidgetTest {
 protected:
  Tree() {
    uint16_t id = 0;
    for (const Colour colour : {kExpanded, kCollapsed, kAction, kActionLit}) {
      AddImage(++id, tests::SolidBmp(10, 10, colour));
    }
    for (const std::u16string_view path :
         {u"a", u"ab", u"abc", u"abd", u"ax", u"ae", u"f", u"fg", u"h"}) {
      CWidget* parent = &list_;
      if (path.size() > 1) parent = nodes_[path[path.size() - 2]];
      const char16_t name = path.back();
      tests::Binding binding = tests::TakingFocus(tests::Text({name}));
      if (name == u'x') binding.state = WidgetState::Disabled;
      nodes_[name] =
          &Add<CTreeNodeContainer>(*parent,
                                   {{Width, 300},
                                    {AutoHeight, true},
                                    {TextSize, 14},
                                    {Expandable, name == u'a' || name == u'b' || name == u'f'},
                                    {ExpandedIconId, 1},
                                    {CollapsedIconId, 2},
                                    {ActionIconId, 3},
                                    {ActionIconIdHover, 4}},
                                   binding);
    }
    Focus(*nodes_[u'a']);
    Draw();
  }

  // The names of the nodes that have the focus after each key.
  std::u16string Walk(host::Key key, int times = 1) {
    std::u16string visited;
    while (times-- > 0) {
      Press(key);
      visited += *Focused()->GetValue().AsText();
    }
    return visited;
  }

  int ShownRows() {
    Draw();
    return list_.GetScrolledLayer().GetHeight() / kRow;
  }

  CVerticalListContainer& list_ =
      Add<CVerticalListContainer>(Root(), tests::At(0, 0, 320, 4 * kRow));
  std::map<char16_t, CTreeNodeContainer*> nodes_;
};

TEST_F(Tree, KeysWalkTheVisibleNodesAndKeepThemInView) {
  EXPECT_EQ(ShownRows(), 3);
  Press(SCAN_RIGHT);
  EXPECT_EQ(Walk(SCAN_DOWN), u"b");
  Press(SCAN_RIGHT);
  EXPECT_EQ(ShownRows(), 7);
  EXPECT_EQ(Walk(SCAN_DOWN, 6), u"cdefhh");
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), -3 * kRow);
  EXPECT_EQ(Walk(SCAN_UP, 7), u"fedcbaa");
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), 0);
  EXPECT_EQ(Walk(SCAN_PAGE_DOWN), u"h");
  EXPECT_EQ(Walk(SCAN_PAGE_UP), u"a");

  Press(SCAN_LEFT);
  EXPECT_EQ(ShownRows(), 3);
  EXPECT_EQ(Walk(SCAN_DOWN), u"f");
  ExpectNoStalePixels();
}

// a with its branches is six rows high, the list four.
TEST_F(Tree, ANodeIsRevealedByItsHeaderAndNotWithItsBranch) {
  Press(SCAN_RIGHT);
  Walk(SCAN_DOWN);
  Press(SCAN_RIGHT);
  const auto scrolled_rows = [this] {
    Settle();
    return -list_.GetScrolledLayer().GetY() / kRow;
  };
  EXPECT_EQ(Walk(SCAN_DOWN, 5), u"cdefh");
  ASSERT_EQ(scrolled_rows(), 3);
  // d is in view, though b and c above it are not.
  EXPECT_EQ(Walk(SCAN_UP, 3), u"fed");
  EXPECT_EQ(scrolled_rows(), 3);
  list_.ScrollTo({0, -2 * kRow});
  Click(100, 5);
  ASSERT_EQ(Focused(), nodes_[u'c']);
  EXPECT_EQ(scrolled_rows(), 2);
  EXPECT_EQ(Walk(SCAN_UP, 2), u"ba");
  EXPECT_EQ(scrolled_rows(), 0) << "the header of a at the top";
  // Its header in view, a stays where it is.
  EXPECT_EQ(Walk(SCAN_DOWN), u"b");
  EXPECT_EQ(Walk(SCAN_UP), u"a");
  EXPECT_EQ(scrolled_rows(), 0);

  // f with its branch fits, but only its header comes up to the bottom edge.
  EXPECT_EQ(Walk(SCAN_DOWN, 5), u"bcdef");
  Press(SCAN_RIGHT);
  list_.ScrollTo({0, -2 * kRow});
  Click(100, 2 * kRow + 5);
  ASSERT_EQ(Focused(), nodes_[u'e']);
  EXPECT_EQ(Walk(SCAN_DOWN), u"f");
  EXPECT_EQ(scrolled_rows(), 2);
}

TEST_F(Tree, ExpandsAndCollapsesAsAWhole) {
  list_.HandleEvent(LayerEvent::ExpandAll);
  EXPECT_EQ(ShownRows(), 8);
  nodes_[u'e']->SetState(WidgetState::Normal);
  EXPECT_EQ(ShownRows(), 8);

  Focus(*nodes_[u'c']);
  list_.HandleEvent(LayerEvent::CollapseAll);
  EXPECT_EQ(ShownRows(), 3);
  EXPECT_EQ(Focused(), nodes_[u'a']);
}

TEST_F(Tree, TheFocusIsReportedAsTheRowsFocus) {
  const auto codes = [this](char16_t name) {
    std::vector<std::pair<ItemEventCode, std::optional<uint64_t>>> seen;
    for (const ItemEvent& event : std::exchange(ItemOf(*nodes_[name]).events, {})) {
      seen.emplace_back(event.code, event.value.AsNumber());
    }
    return seen;
  };
  codes(u'a');
  Press(SCAN_DOWN);
  EXPECT_EQ(codes(u'a'), (std::vector<std::pair<ItemEventCode, std::optional<uint64_t>>>{
                             {ItemEventCode::RowFocus, kRowFocusLost}}));
  EXPECT_EQ(codes(u'f'), (std::vector<std::pair<ItemEventCode, std::optional<uint64_t>>>{
                             {ItemEventCode::RowFocus, std::nullopt}}));
}

TEST_F(Tree, PointerTogglesAtTheLeftAndActsAtTheRight) {
  EXPECT_EQ(ColourAt(5, 11), kCollapsed);
  Click(21, 11);
  EXPECT_EQ(ShownRows(), 3);
  Click(20, 11);
  EXPECT_EQ(ShownRows(), 5);
  EXPECT_EQ(ColourAt(5, 11), kExpanded);

  const int icon_x = 300 - 15;
  EXPECT_EQ(ColourAt(icon_x, 6), kAction);
  Click(icon_x + 5, 15);
  EXPECT_EQ(ColourAt(icon_x, 6), kActionLit);
  Press(CHAR_CARRIAGE_RETURN);
  std::vector<ItemEvent> commits;
  for (const ItemEvent& event : ItemOf(*nodes_[u'a']).events) {
    if (event.code == ItemEventCode::Commit) commits.push_back(event);
  }
  ASSERT_EQ(commits.size(), 2U);
  EXPECT_EQ(commits[1].value.AsNumber(), 0U);

  MovePointer(600, 600);
  EXPECT_EQ(CountPixels(list_.GetLayer().GetBounds(), kAction), 0);
}

}  // namespace
}  // namespace gui
