#pragma once

#include "gui/widgets/list_item_label.h"

namespace gui {

// A list row that stands on its own: it is as wide as its parent, takes the keyboard focus, and
// reports Commit for a click or Enter.
class CSelectableItem final : public CListItemLabel {
 public:
  explicit CSelectableItem(CLayer& parent);

  bool OnAction(EngineAction action) override;
  void OnFocusIn() override;
};

}  // namespace gui
