#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/input/pointer_listener.h"
#include "gui/motion/limits.h"

namespace gui {

class CLayer;

// In pixels a second.
struct Velocity {
  double x = 0;
  double y = 0;
};

// Makes a layer follow the pointer from Attach, on the press, to Detach, on the release.
class DragTracker final : public PointerListener {
 public:
  // A release flings only after this many moves, and farther than this from the press.
  static constexpr size_t kSamples = 5;
  static constexpr int kDeadZone = 10;

  // The target must outlive the tracker.
  explicit DragTracker(CLayer& target, DragAxes axes = DragAxes::Both)
      : target_(target), axes_(axes) {}

  DragAxes GetAxes() const { return axes_; }
  void SetAxes(DragAxes axes) { axes_ = axes; }
  const Limits& GetLimits() const { return limits_; }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  void Attach();
  // Returns the pointer's mean speed over its last moves, or zero when it was not flung.
  Velocity Detach();
  bool IsDragging() const { return IsListening(); }

  // Puts the target there, as far as the axes and the limits allow.
  void MoveTarget(platform::Point position);

  void OnPointerMove(platform::Point pointer) override;

 private:
  void RecordSpeed(platform::Point pointer);

  CLayer& target_;
  DragAxes axes_;
  Limits limits_;
  platform::Point press_;
  platform::Point grip_;  // From the pointer to the target's corner.
  platform::Point last_pointer_;
  uint64_t last_ticks_ = 0;
  std::array<Velocity, kSamples> samples_;
  size_t sample_count_ = 0;
};

}  // namespace gui
