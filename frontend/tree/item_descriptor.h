#pragma once

#include "base/ref.h"
#include "gui/widgets/widget.h"

namespace frontend {

class LayoutNode;

// What a node stands for: where its value and its choices come from, and what its events do.
// Behaviour follows the descriptor, not the widget's class. Front-end pages use FrontEndItem.
class ItemDescriptor : public RefCounted {
 public:
  // Asked of a node with a value kind. An empty value leaves the widget as it is.
  virtual gui::ItemValue GetNodeValueText() { return {}; }
  // Asked of a node that has an item list, before its value.
  virtual gui::ItemList BuildNodeItemList() { return {}; }
  // A node is also disabled or hidden with its parent.
  virtual gui::WidgetState EvaluateNodeState() { return gui::WidgetState::Normal; }
  virtual bool IsFocusable(const LayoutNode& /*node*/) const { return false; }
  virtual bool WantsPasswordCommit() const { return false; }

  // Returns whether the event was dealt with; a key that was not goes on to the hot keys. The node
  // and the descriptor outlive the call, whatever it does to their page.
  virtual bool OnEvent(LayoutNode& /*node*/, gui::ItemEvent& /*event*/) { return false; }
};

}  // namespace frontend
