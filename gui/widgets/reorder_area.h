#pragma once

#include <functional>
#include <vector>

#include "gui/layouts/axis.h"
#include "gui/widgets/child_drag.h"

namespace gui {

// Holds the items of a CReorderList or a CReorderPanel, and lets the user drag them. An item that
// passes the middle of its neighbour on the axis trades places with it. On the release it snaps
// into its slot, and the children are put in reading order for the layout.
class CReorderArea final : public CView {
 public:
  struct Rules {
    Axis axis = Axis::Vertical;
    bool moves_across = false;  // Without trading places.
    platform::Point margin;     // Kept free at the area's edges.
  };

  CReorderArea(CLayer& parent, std::function<void()> on_dropped);

  void SetRules(const Rules& rules) { rules_ = rules; }
  bool IsDragging() const { return drag_.IsDragging(); }

  // The visible items, by their position on the axis alone.
  std::vector<CLayer*> GetItemsAlongAxis() const;

  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void HandleEvent(LayerEvent event) override { GetLayer().PostEvent(event); }
  void OnRemoved() override { drag_.Abandon(); }

 private:
  int Along(platform::Point point) const;
  int Across(platform::Point point) const;
  int Start(const CLayer& item) const;
  int Length(const CLayer& item) const;

  void Move(CLayer& item, platform::Point wanted);
  CLayer* FindPassedNeighbour(const CLayer& item) const;
  void Drop(CLayer* item);

  std::function<void()> on_dropped_;
  Rules rules_;
  ChildDrag drag_;
  platform::Point home_;  // The slot of the dragged item.
};

}  // namespace gui
