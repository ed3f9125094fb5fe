#pragma once

#include "gui/widgets/list_container.h"
#include "gui/widgets/navigation.h"

namespace gui {

// The scrolling column of a page. Up, Down, Page Up, Page Down, Home and End move the focus among
// its items and keep it in view.
class CVerticalListContainer final : public CListContainer {
 public:
  static constexpr ViewClass kClass{"CVerticalListContainer"};

  explicit CVerticalListContainer(CLayer& parent);

  bool OnAction(EngineAction action) override;
  // CollapseAll and ExpandAll go down to every item.
  void HandleEvent(LayerEvent event) override;

 private:
  bool Step(Direction direction);
  CLayer* ScrollToEnd(ScrollEdge edge);
  void PageUp();
  void PageDown();
  const CLayer* FindItemAcross(int screen_y) const;
  void FocusFirstInView();
  void RevealFocusNow();
};

}  // namespace gui
