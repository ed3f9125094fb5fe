/*
 * Runs the linear, tree and row layouts on a box of 250 by 200 and compares the places they give
 * its children with places worked out by hand. Adding a child through the fixture tells the layout
 * about it at once. A later change to a child or to the layout's settings needs a call to Layout()
 * before the places are read. The lists of places follow the order of the child list, so they also
 * show a change in that order.
 */
#include "gui/layouts/linear_layout.h"
#include "gui/layouts/row_layout.h"
#include "gui/layouts/tree_layout.h"
#include "tests/gui/toolkit_fixture.h"

namespace gui {
namespace {

using platform::Point;
using Places = std::vector<Point>;

class Layouts : public tests::ToolkitTest {
 protected:
  CLayer& AddChild(int width, int height) {
    CLayer& child = AddBox(owner_, 0, 0, width, height);
    // Sent once the box has its size. Several tests read the places straight after adding, with no
    // Layout() in between.
    owner_.NotifyLayoutChildAdded(child);
    return child;
  }

  Places ChildPlaces() const {
    Places places;
    for (const CLayer& child : owner_.Children()) places.push_back({child.GetX(), child.GetY()});
    return places;
  }

  CLayer& owner_ = AddBox(Root(), 0, 0, 250, 200);
};

TEST_F(Layouts, LinearLayoutSkipsHiddenAndFreeChildren) {
  const auto layout = MakeRef<CLinearLayout>(Axis::Vertical);
  layout->SetStart(5);
  layout->SetSpacing(2);
  owner_.SetLayout(layout);
  CLayer& first = AddChild(10, 20);
  CLayer& second = AddChild(10, 30);
  CLayer& third = AddChild(10, 40);
  // Each child starts at the end of the last one plus the spacing: 5 + 20 + 2 = 27, then 27 + 30 +
  // 2 = 59.
  EXPECT_EQ(ChildPlaces(), (Places{{0, 5}, {0, 27}, {0, 59}}));

  first.SetVisible(false);
  second.SetFreePosition(true);
  second.SetY(99);
  owner_.Layout();
  EXPECT_EQ(second.GetY(), 99);
  // Neither the hidden child nor the free one uses up height or spacing, so the third moves to the
  // start.
  EXPECT_EQ(third.GetY(), 5);
}

TEST_F(Layouts, TreeLayoutIndentsItsChildrenAndPadsItsExtentAtBothEnds) {
  const auto layout = MakeRef<CTreeLayout>();
  layout->SetIndent(8);
  layout->SetStart(5);
  layout->SetSpacing(2);
  owner_.SetLayout(layout);
  // With no children the padding does not count either, so the extent is 0 and not twice the
  // start.
  EXPECT_EQ(layout->GetExtent(), 0);
  AddChild(10, 20);
  AddChild(10, 30).SetVisible(false);
  AddChild(10, 40);
  owner_.Layout();
  EXPECT_EQ(ChildPlaces(), (Places{{28, 5}, {28, 27}, {28, 27}})) << "the hidden one stays";
  EXPECT_EQ(layout->GetExtent(), 5 + 20 + 2 + 40 + 5);
}

TEST_F(Layouts, RelinkRestoresTheOrderWithoutRemovedChildren) {
  owner_.SetLayout(MakeRef<CLinearLayout>(Axis::Horizontal));
  CLayer& first = AddChild(10, 10);
  CLayer& second = AddChild(20, 10);
  AddChild(30, 10);
  first.BringToFront();
  // The widths differ so that a wrong order shows in the places. Once this child of 20 is gone and
  // first is back in front, the last child stands at 10.
  owner_.RemoveChild(second);
  Draw();
  owner_.GetLayout()->Relink(owner_);
  EXPECT_EQ(owner_.GetFirstChild(), &first);
  EXPECT_EQ(ChildPlaces(), (Places{{0, 0}, {10, 0}}));
}

TEST_F(Layouts, RowLayoutWrapsAndGivesAnOverWideChildItsOwnRow) {
  const auto layout = MakeRef<CRowLayout>();
  layout->SetStart({5, 5});
  layout->SetSpacing({10, 10});
  owner_.SetLayout(layout);
  for (const int width : {100, 100, 100, 400, 200}) AddChild(width, 20);
  // The third child would reach 225 + 100 = 325 in a width of 250, so it starts a new row at 5 +
  // 20 + 10 = 35. The child of 400 fits in no row and still gets one, and the next child goes
  // below it.
  EXPECT_EQ(ChildPlaces(), (Places{{5, 5}, {115, 5}, {5, 35}, {5, 65}, {5, 95}}));
  // The last row ends at 95 + 20 = 115, and the start of 5 is added again below it.
  EXPECT_EQ(layout->GetExtent(), 120);

  layout->SetSpacing({-30, -30});
  owner_.Layout();
  // A negative spacing counts as none: 5 + 100 = 105, so the children touch but do not overlap.
  EXPECT_EQ(ChildPlaces()[1], (Point{105, 5}));
}

TEST_F(Layouts, RowLayoutAvoidsFixedChildrenAndCanFlowFromTheEnd) {
  const auto layout = MakeRef<CRowLayout>();
  owner_.SetLayout(layout);
  AddChild(60, 30);
  CLayer& fixed = AddChild(50, 50);
  fixed.SetFreePosition(true);
  fixed.SetPosition(0, 0);
  AddChild(80, 30);
  // The fixed box takes up x 0 to 50 at the top, so the row begins at 50 and its next child
  // follows at 50 + 60 = 110.
  EXPECT_EQ(ChildPlaces(), (Places{{50, 0}, {0, 0}, {110, 0}}));

  layout->SetFlow(CRowLayout::Flow::FromEnd);
  owner_.Layout();
  // The row now lies along the bottom, at 200 - 30 = 170, with its children still in order from
  // left to right. The fixed box keeps its place.
  EXPECT_EQ(ChildPlaces(), (Places{{85, 170}, {0, 0}, {160, 170}}));
}

}  // namespace
}  // namespace gui
