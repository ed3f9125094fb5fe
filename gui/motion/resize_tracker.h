#pragma once

#include "gui/input/pointer_listener.h"
#include "gui/motion/limits.h"

namespace gui {

class CLayer;

// Makes a layer grow and shrink with the pointer from Attach, on the press, to Detach.
class ResizeTracker final : public PointerListener {
 public:
  // The target must outlive the tracker.
  explicit ResizeTracker(CLayer& target) : target_(target) {}

  void SetAxes(DragAxes axes) { axes_ = axes; }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  void Attach();
  void Detach();

  void OnPointerMove(platform::Point pointer) override;

 private:
  CLayer& target_;
  DragAxes axes_ = DragAxes::Both;
  Limits limits_;
  platform::Point grip_;  // The target's size less the pointer's position.
};

}  // namespace gui
