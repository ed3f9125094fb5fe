#include "gui/input/focus_chain.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/reorder_list.h"
#include "gui/widgets/reorder_panel.h"
#include "gui/widgets/sliding_panel.h"
#include "tests/gui/widget_fixture.h"
#include "tests/support/allocations.h"

namespace gui {
namespace {

using enum PropertyId;
using tests::At;

constexpr int kPitch = 44;

class Reordering : public tests::WidgetTest {
 protected:
  void AddItem(CWidget& container, const PropertyList& others = {}) {
    items_.push_back(&Add<CIconButton>(container, At(0, 0, 100, 40, others), {.focusable = true}));
  }

  // With an item for each of `shown`.
  CReorderList& AddList(const ItemOrder& order, const ItemOrder& shown) {
    auto& list = Add<CReorderList>(page_, At(0, 0, 120, 300, {{ListSpacing, 4}}), {.value = order});
    for (const uint16_t id : shown) AddItem(list, {{OrderId, id}});
    Draw();
    return list;
  }

  static ItemOrder Committed(const CWidget& list) {
    return *ItemOf(list).events.back().value.AsOrder();
  }

  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 1024, 768));
  std::vector<CIconButton*> items_;
};

TEST_F(Reordering, DraggingSwapsShownIdsAndKeepsTheHiddenOneInItsPlace) {
  const ItemOrder order{7, 3, 99, 5, 0, 1, 2, 4, 6, 8, 9, 10};
  auto& list = AddList(order, {7, 3, 5, 0, 1, 2, 4, 6, 8, 9, 10});
  for (const platform::Point to : {platform::Point{50, kPitch + 20 + 22}, {400, kPitch + 20}}) {
    Drag({50, kPitch + 20}, to, 4);
    EXPECT_EQ(Committed(list), order);
    EXPECT_EQ(items_[1]->GetLayer().GetBounds(), platform::Rect::At(0, kPitch, 100, 40));
  }

  Drag({50, kPitch + 20}, {50, kPitch + 20 + 25}, 4);
  EXPECT_EQ(Committed(list), (ItemOrder{7, 5, 99, 3, 0, 1, 2, 4, 6, 8, 9, 10}));
  EXPECT_EQ(items_[1]->GetLayer().GetY(), 2 * kPitch);
  Focus(*items_[0]);
  EXPECT_EQ(GetFocusChain().Query(FocusQuery::LaterEnabled), &items_[2]->GetLayer());

  Drag({50, 20}, {50, 760});  // In one move, and far past the end.
  EXPECT_EQ(Committed(list), (ItemOrder{5, 3, 99, 0, 1, 2, 4, 6, 8, 9, 10, 7}));
  ExpectNoStalePixels();
}

TEST_F(Reordering, ItemsWithoutIdsTakeThemByPositionAlsoInAHorizontalList) {
  auto& list = Add<CReorderList>(page_, At(0, 0, 400, 40, {{Orientation, Axis::Horizontal}}));
  for (int i = 0; i < 4; ++i) AddItem(list);
  list.Bind(ItemOrder{10, 20, 30});
  Draw();
  Drag({250, 20}, {20, 20}, 5);
  EXPECT_EQ(Committed(list), (ItemOrder{30, 10, 20}));
  list.Bind(Committed(list));
  Drag({350, 20}, {20, 20}, 5);
  Drag({150, 20}, {250, 20}, 5);
  EXPECT_EQ(Committed(list), (ItemOrder{10, 30, 20}));
}

TEST_F(Reordering, KeysWalkTheListAndScrollIt) {
  ItemOrder order;
  for (uint16_t id = 0; id < 25; ++id) order.push_back(id);
  auto& list = AddList(order, order);
  auto& after = AddButton(page_, u"After");
  after.GetLayer().SetX(500);
  Drag({50, 20}, {50, 20 + kPitch}, 3);
  std::swap(items_[0], items_[1]);
  Focus(*items_[0]);
  for (const CIconButton* item : items_) {
    ASSERT_EQ(Focused(), item);
    EXPECT_TRUE(list.GetLayer().GetBounds().Contains(item->GetLayer().GetBounds()));
    Press(SCAN_DOWN);
    Settle();
  }
  EXPECT_EQ(Focused(), &after);
  list.ResetScroll();
  EXPECT_EQ(items_[0]->GetLayer().GetAbsoluteY(), 0);
}

TEST_F(Reordering, DragAllocatesNothingAndSurvivesTheRemovalOfItsItem) {
  auto& list = AddList({1, 2, 3}, {1, 2, 3});
  MovePointer(50, 20);
  PointerDown();
  const auto sweep = [&] {
    for (const int y : {50, 80, 110, 60, 20}) MovePointer(50, y);
  };
  sweep();
  sweep();
  EXPECT_LE(tests::CountAllocations(sweep), 1U);  // The test display's own log may grow.

  list.GetContentLayer()->RemoveChild(items_[0]->GetLayer());
  MovePointer(50, 100);
  PointerUp();
  EXPECT_TRUE(ItemOf(list).events.empty());
  EXPECT_EQ(items_[1]->GetLayer().GetY(), 0);
}

TEST_F(Reordering, PanelWrapsItsItemsAndTheFocusFollowsThemFromLeftToRight) {
  auto& panel = Add<CReorderPanel>(page_, At(0, 0, 250, 200, {{StartX, 5}, {SpacingX, 10}}));
  for (int i = 0; i < 3; ++i) AddItem(panel);
  EXPECT_EQ(items_[2]->GetLayer().GetBounds(), platform::Rect::At(5, 40, 100, 40));
  Drag({50, 20}, {900, 150}, 5);
  EXPECT_EQ(items_[0]->GetLayer().GetBounds(), platform::Rect::At(115, 0, 100, 40));
  EXPECT_EQ(items_[1]->GetLayer().GetX(), 5);

  Focus(*items_[1]);
  for (const int next : {2, 0}) {
    Press(SCAN_RIGHT);
    EXPECT_EQ(Focused(), items_[next]);
  }
}

TEST_F(Reordering, SlidingPanelComesFromItsCornerAndLeavesOnlyToTheLeft) {
  auto& outside = AddButton(page_, u"Outside");
  auto& panel = Add<CSlidingPanel>(page_, At(600, 100, 300, 200, {{Orientation, Axis::Vertical}}));
  AddItem(panel);
  AddItem(panel);
  Focus(outside);
  MovePointer(870, 110);
  EXPECT_FALSE(panel.IsShown());
  MovePointer(890, 110);
  EXPECT_GT(panel.GetLayer().GetX(), 890);
  Settle();
  EXPECT_EQ(panel.GetLayer().GetX(), 600);
  Click(items_[0]->GetLayer());
  Press(SCAN_DOWN);
  EXPECT_EQ(Focused(), items_[1]);

  MovePointer(700, 400);
  EXPECT_TRUE(panel.IsShown());
  MovePointer(800, 250);
  MovePointer(500, 250);
  Settle();
  EXPECT_FALSE(panel.GetLayer().GetVisible());
  EXPECT_EQ(panel.GetLayer().GetX(), 600);
  EXPECT_EQ(Focused(), &outside);
}

}  // namespace
}  // namespace gui
