#pragma once

#include "gui/widgets/list_container.h"
#include "gui/widgets/navigation.h"

namespace gui {

// A scrolling row of items, such as the tabs of a setup screen. Left and Right move the focus along
// it, round its ends unless NoWrap is set, and with ActivateItemOnFocus also choose the item.
class CHorizontalListContainer final : public CListContainer {
 public:
  static constexpr ViewClass kClass{"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CLayer& parent);

  void ApplyProperties(Properties properties) override;
  bool OnAction(EngineAction action) override;
  void HandleEvent(LayerEvent event) override;

 private:
  bool Step(Direction direction);
  bool FocusFirst();
  bool FocusLast();

  bool activates_on_focus_ = false;
  bool wraps_ = true;
};

}  // namespace gui
