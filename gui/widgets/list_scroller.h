#pragma once

#include "gui/core/listener.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/motion/kinetic_scroller.h"
#include "gui/scene/view.h"
#include "platform/graphics/geometry.h"

namespace gui {

// A viewport onto a larger layer, which the user can drag and fling. A vertical one shows a thin
// scroll bar while there is something to scroll. Its owner sizes both layers.
class CListScroller final : public CView {
 public:
  CListScroller(CLayer& parent, DragAxes axes);

  void SetAxes(DragAxes axes);

  // The layer that holds the items.
  CLayer& GetScrolledLayer() const { return scrolled_; }

  // The scroll bar's thumb, in the viewport. Empty when there is none.
  platform::Rect GetThumb() const;

  // Ends a glide, for an owner that is about to move the scrolled layer itself.
  void StopGliding() { kinetic_.Stop(); }

  bool HasDrawing() const override { return false; }
  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void OnWidthChanged() override { FollowScrolledLayer(); }
  void OnHeightChanged() override { FollowScrolledLayer(); }
  // Passes navigation and focus events on to the owner.
  void HandleEvent(LayerEvent event) override;
  void OnRemoved() override { kinetic_.Stop(); }

 private:
  void FollowScrolledLayer();

  DragAxes axes_;
  CLayer& scrolled_;
  CLayer& thumb_;  // A layer of its own, so that scrolling repaints nothing.
  CKineticScroller kinetic_;
  CListener scrolled_changed_{[this] { FollowScrolledLayer(); }};
  // Rows that glide or scroll away under a pointer at rest take their hover along otherwise.
  CListener scrolled_moved_{[] { GetPointerDispatcher().RefreshHover(); }};
};

}  // namespace gui
