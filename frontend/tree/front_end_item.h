#pragma once

#include <functional>
#include <optional>

#include "frontend/tree/item_descriptor.h"

namespace frontend {

// An item of one of the front end's own pages, made of the functions that its Layout names. Any of
// them may be missing.
class FrontEndItem final : public ItemDescriptor {
 public:
  gui::ItemValue GetNodeValueText() override;
  gui::ItemList BuildNodeItemList() override;
  gui::WidgetState EvaluateNodeState() override;
  bool IsFocusable(const LayoutNode& node) const override;
  bool WantsPasswordCommit() const override { return static_cast<bool>(on_commit); }
  bool OnEvent(LayoutNode& node, gui::ItemEvent& event) override;

  std::function<gui::ItemValue()> value;
  std::function<gui::ItemList()> list;
  std::function<bool()> shown;
  std::function<bool()> enabled;
  // By default buttons, lists, switches and edit boxes take the focus.
  std::optional<bool> focusable;

  std::function<void(const gui::ItemValue&)> on_commit;
  std::function<void()> on_cancel;
  std::function<void()> on_tick;
  std::function<void(bool entered)> on_hover;
  std::function<void(bool gained)> on_focus;
  // Sees every event first, and returns whether it has dealt with it.
  std::function<bool(LayoutNode&, gui::ItemEvent&)> on_event;
};

}  // namespace frontend
