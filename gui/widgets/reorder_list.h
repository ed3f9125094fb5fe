#pragma once

#include "gui/layouts/linear_layout.h"
#include "gui/widgets/list_scroller.h"
#include "gui/widgets/navigation.h"
#include "gui/widgets/reorder_area.h"
#include "gui/widgets/widget.h"

namespace gui {

// A scrolling list, vertical unless its Orientation says otherwise, whose items the user can drag
// into another order. It is bound to an ItemOrder, and reports Commit with the new one whenever an
// item is released. The items' widgets move with their ids.
//
// An item stands for the id in its OrderId property, or without one for the id at its own position.
// Ids that no visible item stands for keep their places in the order.
class CReorderList final : public CWidget {
 public:
  explicit CReorderList(CLayer& parent);

  // Back to the start, for an owner that has refilled the list.
  void ResetScroll();

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &area_.GetLayer(); }

  bool OnAction(EngineAction action) override;
  void HandleEvent(LayerEvent event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsVertical() const { return axis_ == Axis::Vertical; }
  int ScaledAlong(int length) const;
  void FitStrip();
  void OnDropped();
  bool Step(Direction direction);
  bool RevealAndFocus(CLayer* item);
  // Scrolls an item that lies out of view back in; whether it had to.
  bool Reveal(const CLayer& item, bool at_once);

  CListScroller& scroller_;
  CReorderArea& area_;
  Ref<CLinearLayout> layout_ = MakeRef<CLinearLayout>(Axis::Vertical);
  CListener laid_out_{[this] { FitStrip(); }};
  Axis axis_ = Axis::Vertical;
};

}  // namespace gui
