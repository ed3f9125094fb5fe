#pragma once

#include "gui/layouts/ordered_layout.h"

namespace gui {

// Stacks a tree node's title and its visible children, to the right of the node's expander.
class CTreeLayout final : public COrderedLayout {
 public:
  static constexpr int kExpanderWidth = 20;

  void SetIndent(int indent) { indent_ = indent; }
  void SetStart(int start) { start_ = start; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  // The height of the stack with the start offset above and below it; 0 for an empty one.
  int GetExtent() const { return extent_; }

  void Layout(CLayer& owner) override;

 private:
  int indent_ = 0;
  int start_ = 0;
  int spacing_ = 0;
  int extent_ = 0;
};

}  // namespace gui
