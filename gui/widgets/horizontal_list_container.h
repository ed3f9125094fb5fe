#pragma once

#include "gui/widgets/list_container.h"
#include "gui/widgets/navigation.h"

namespace gui {

// A scrolling row of items, such as the tabs of a setup screen. Left and Right move the focus along
// it, round its ends unless NoWrap is set, and with ActivateItemOnFocus also choose the item. An
// item that takes the focus is scrolled into view, also by a click where it is partly hidden.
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
  // The focus moves there without being scrolled into view, which the caller sees to.
  void SteerFocus(CLayer* layer);
  // For focus that the list did not move itself.
  void RevealFocusedItem();

  bool activates_on_focus_ = false;
  bool steering_focus_ = false;
  bool wraps_ = true;
};

}  // namespace gui
