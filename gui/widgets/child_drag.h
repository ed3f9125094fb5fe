#pragma once

#include <functional>

#include "gui/input/pointer_listener.h"
#include "gui/scene/layer.h"

namespace gui {

// Follows the pointer for a container that lets the user drag its children, and leaves it to the
// container where they go. Call Begin and End from the presses and releases that they pass up.
class ChildDrag final : public PointerListener {
 public:
  struct Target {
    // Where in its parent the child would be if it followed the pointer freely.
    std::function<void(CLayer& child, platform::Point wanted)> move;
    // The child is null when it has been removed meanwhile.
    std::function<void(CLayer* child)> drop;
  };

  explicit ChildDrag(Target target) : target_(std::move(target)) {}

  // Returns the child of `parent` that was pressed, if any.
  static CLayer* PressedChild(const CLayer& parent, const PointerInput& input);

  void Begin(CLayer& child);
  // Both do nothing without a drag; the second drops nothing.
  void End();
  void Abandon();
  bool IsDragging() const { return IsListening(); }

  void OnPointerMove(platform::Point pointer) override;
  // For a child that keeps the release to itself, or has gone.
  void OnButton1Up(platform::Point /*pointer*/) override { End(); }

 private:
  Target target_;
  WeakRef<CLayer> child_;
  platform::Point grip_;  // From the pointer to the child's corner.
};

}  // namespace gui
