#pragma once

#include "gui/layouts/linear_layout.h"
#include "gui/widgets/list_scroller.h"
#include "gui/widgets/widget.h"

namespace gui {

// What the vertical and the horizontal list share: items in a line on a layer that scrolls.
class CListContainer : public CWidget {
 public:
  CListScroller& GetScroller() const { return scroller_; }
  CLayer& GetScrolledLayer() const { return scroller_.GetScrolledLayer(); }

  // Puts the scrolled layer there at once, ending whatever was moving it.
  void ScrollTo(platform::Point position);

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &GetScrolledLayer(); }
  bool HasDrawing() const override { return HasBox(); }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CListContainer(CLayer& parent, Axis axis, DragAxes drag_axes);

  // Whether the item belongs to the list and reaches out of it at that edge.
  bool IsBeyond(const CLayer& item, ScrollEdge edge) const;

  // Slides the item to that edge, keeping the list's spacing free.
  void ScrollToEdge(const CLayer& item, ScrollEdge edge);
  // The same, but only if it is beyond that edge.
  void Reveal(const CLayer& item, ScrollEdge edge);

  int GetScrollMargin() const;

 private:
  Axis axis_;
  CListScroller& scroller_;
  Ref<CLinearLayout> layout_;
};

}  // namespace gui
