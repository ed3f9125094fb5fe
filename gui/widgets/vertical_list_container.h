#pragma once

#include <optional>

#include "gui/widgets/list_container.h"
#include "gui/widgets/navigation.h"

namespace gui {

// The scrolling column of a page. Up, Down, Page Up, Page Down, Home and End move the focus among
// its items and keep it in view. So does a click on an item that is partly hidden.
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
  // The focus moves there without being scrolled into view, which the caller sees to.
  void SteerFocus(CLayer* layer);
  // The largest of the layers around the focus that the list can show whole: its box is drawn
  // around the item, not around the widget that has the focus.
  const CLayer& RowAround(const CLayer& focus) const;
  // The height that a row may have to be shown whole.
  int GetRoom() const;
  std::optional<ScrollEdge> EdgeToReveal(const CLayer& row, const CLayer& focus) const;
  void RevealRow(const CLayer& focus);

  bool steering_focus_ = false;
};

}  // namespace gui
