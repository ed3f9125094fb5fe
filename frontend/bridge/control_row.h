#pragma once

#include "engine/model/control_record.h"
#include "frontend/tree/layout_node.h"

namespace frontend {

// What a row of an engine page stands for. Its prompt and its value ask it for their control.
class ControlRow final : public ItemDescriptor {
 public:
  explicit ControlRow(engine::ControlRecord record);

  gui::WidgetState EvaluateNodeState() override;
  bool OnEvent(LayoutNode& node, gui::ItemEvent& event) override;

  engine::ControlRecord control;
  // As it was last evaluated.
  gui::WidgetState state = gui::WidgetState::Normal;
  // The row only has readings of the board to renew, and its question stays as it is.
  bool refreshes_readings_only = false;
  // In seconds; 0 for a row that is not refreshed by time.
  uint8_t refresh_interval = 0;
  uint8_t refresh_countdown = 0;
};

// False for checks, rules and the like, which have nothing to show.
bool HasRow(const engine::ControlRecord& control);

// Whether a row that was built for one control can show the other.
bool HaveSameRow(const engine::ControlRecord& a, const engine::ControlRecord& b);

Ref<LayoutNode> BuildControlRow(const engine::ControlRecord& control, int width);

// Null for any other node.
ControlRow* ControlRowOf(const LayoutNode& node);

// Raises the refresh level of whatever part of the row no longer shows what the engine has.
void RefreshControlRow(LayoutNode& row);

}  // namespace frontend
