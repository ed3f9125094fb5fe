#include "tests/frontend/board_pages_fixture.h"

#include "frontend/dashboard/dashboard.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"

using frontend::NodeId;

namespace {

platform::Point MiddleOf(const platform::Rect& area) {
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

}  // namespace

bool BoardPagesTest::EnterDashboard() {
  if (!EnterSetup()) return false;
  machine.Press(SCAN_F7);
  return frontend::ShownPage() == frontend::Dashboard();
}

frontend::LayoutNode& BoardPagesTest::Node(NodeId id) {
  frontend::LayoutNode* node = frontend::ShownPage()->FindNodeById(id);
  EXPECT_NE(node, nullptr) << testing::PrintToString(VisibleTexts());
  return node != nullptr ? *node : *frontend::ShownPage();
}

platform::Rect BoardPagesTest::BoundsOf(NodeId id) { return Node(id).layer()->GetBounds(); }

bool BoardPagesTest::IsFocused(NodeId id) { return frontend::FocusedNode() == &Node(id); }

void BoardPagesTest::Click(NodeId id) {
  pointer_ = MiddleOf(BoundsOf(id));
  machine.Click(pointer_.x, pointer_.y);
}

void BoardPagesTest::DragAndHold(NodeId id, int dx, int dy) {
  constexpr int kSteps = 6;
  const platform::Point start = MiddleOf(BoundsOf(id));
  machine.MovePointer(start.x, start.y);
  for (int step = 0; step <= kSteps; ++step) {
    pointer_ = {start.x + dx * step / kSteps, start.y + dy * step / kSteps};
    machine.MovePointer(pointer_.x, pointer_.y, PointerButtonState::LeftDown);
  }
}

void BoardPagesTest::Release() {
  machine.MovePointer(pointer_.x, pointer_.y, PointerButtonState::None);
  machine.RunFor(500);
}

bool BoardPagesTest::SaveAndReset() {
  machine.Press({SCAN_F10, host::kEnter});
  return machine.RunUntilReset();
}
