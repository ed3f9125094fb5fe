#pragma once

#include "gui/core/animation.h"
#include "gui/motion/drag_tracker.h"

namespace gui {

// Lets a layer be dragged, and flung so that it glides to rest.
class CKineticScroller {
 public:
  // In pixels a second, each second.
  static constexpr double kDeceleration = 1400;

  // The layer must outlive the scroller.
  CKineticScroller(CLayer& layer, DragAxes axes);

  // For dragging and gliding alike.
  void SetAxes(DragAxes axes) { tracker_.SetAxes(axes); }
  void SetLimits(const Limits& limits) { tracker_.SetLimits(limits); }

  // A glide then ends on a multiple of these. 0 does not snap.
  void SetPageSize(int width, int height) { page_ = {width, height}; }

  // On the press, which also stops a glide where it is.
  void BeginDrag();
  // On the release.
  void Fling();
  // Ends a drag or a glide at once.
  void Stop();

 private:
  void Step(double eased);

  CLayer& layer_;
  DragTracker tracker_;
  CAnimation glide_;
  platform::Point page_;
  platform::Point from_;
  platform::Point to_;
};

}  // namespace gui
