#pragma once

#include "frontend/tree/layout_node.h"
#include "platform/firmware/variables.h"
#include "platform/graphics/geometry.h"
#include "tests/support/setup_fixture.h"

// Setup on the reference board, with a hand on the pages' nodes.
class BoardPagesTest : public tests::SetupTest {
 protected:
  bool EnterDashboard();

  // Of the shown page; the test fails without it.
  static frontend::LayoutNode& Node(frontend::NodeId id);
  static platform::Rect BoundsOf(frontend::NodeId id);
  static bool IsFocused(frontend::NodeId id);
  void Click(frontend::NodeId id);
  // From the node's middle by this much, in steps. Leaves the button held.
  void DragAndHold(frontend::NodeId id, int dx, int dy);
  void Release();
  bool SaveAndReset();

  template <typename Record>
  Record Stored() {
    return machine.variables().GetAs<Record>(platform::kVariableOf<Record>).value_or(Record{});
  }

 private:
  platform::Point pointer_;
};
