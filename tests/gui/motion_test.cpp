#include "gui/core/animation.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using platform::Point;
using platform::Rect;

class Motion : public tests::WidgetTest {
 protected:
  CWidget& AddPanel(DragRole role) {
    auto& panel = Add<CWidget>(AddBox(Root(), 50, 50, 900, 700), tests::At(100, 100, 200, 200));
    panel.SetDragRole(role);
    return panel;
  }

  static Point PositionOf(const CWidget& widget) {
    return {widget.GetLayer().GetX(), widget.GetLayer().GetY()};
  }
};

TEST_F(Motion, MovedPanelIsRaisedAndKeepsToItsAxesAndLimits) {
  CWidget& panel = AddPanel(DragRole::Move);
  CLayer& parent = *panel.GetLayer().GetParent();
  parent.AddLayer();
  Drag({200, 200}, {230, 260}, 3);
  EXPECT_EQ(PositionOf(panel), (Point{130, 160}));
  EXPECT_EQ(parent.GetLastChild(), &panel.GetLayer());
  MovePointer(500, 500);
  EXPECT_EQ(PositionOf(panel), (Point{130, 160}));

  panel.GetDragTracker().SetAxes(DragAxes::Horizontal);
  panel.GetDragTracker().SetLimits({.horizontal = {-1, 300}});
  Drag({250, 250}, {0, 400});
  EXPECT_EQ(PositionOf(panel), (Point{-1, 160}));
}

TEST_F(Motion, ResizedPanelKeepsToItsLimits) {
  CWidget& panel = AddPanel(DragRole::Resize);
  panel.GetResizeTracker().SetLimits({.vertical = {150, {}}});
  Drag({340, 340}, {380, 200}, 2);
  MovePointer(600, 600);
  EXPECT_EQ(panel.GetLayer().GetBounds(), Rect::At(150, 150, 240, 150));
}

TEST_F(Motion, FlingGlidesAsFarAsItsSpeedCarriesIt) {
  CWidget& panel = AddPanel(DragRole::Scroll);
  MovePointer(200, 200);
  PointerDown();
  const uint64_t start = firmware_.scheduler().now();
  for (int step = 1; step <= 6; ++step) {
    RunFor(10);
    MovePointer(200, 200 + 7 * step);
  }
  const double speed = 42e6 / static_cast<double>(firmware_.scheduler().now() - start);
  PointerUp();
  RunFor(400);
  EXPECT_TRUE(GetAnimationManager().IsActive());
  Settle();
  EXPECT_EQ(PositionOf(panel).x, 100);
  EXPECT_NEAR(PositionOf(panel).y, 100 + 42 + speed * speed / (2 * CKineticScroller::kDeceleration),
              10);

  panel.GetLayer().SetPosition(100, 100);
  panel.GetKineticScroller().SetPageSize(100, 0);
  Drag({300, 200}, {258, 200}, 6);
  Settle();
  EXPECT_EQ(PositionOf(panel), (Point{-100, 100}));
}

TEST_F(Motion, ShortDragsDoNotFlingAndAPressStopsAGlide) {
  CWidget& panel = AddPanel(DragRole::Scroll);
  Drag({200, 200}, {200, 240}, 4);
  Drag({200, 200}, {210, 210}, 10);
  Settle();
  EXPECT_EQ(PositionOf(panel), (Point{110, 150}));

  Drag({200, 300}, {200, 342}, 6);
  RunFor(50);
  PointerDown();
  const Point caught = PositionOf(panel);
  Settle();
  EXPECT_EQ(PositionOf(panel), caught);

  Root().RemoveAllChildren();  // In mid-drag.
  MovePointer(0, 0);
  PointerUp();
}

}  // namespace
}  // namespace gui
