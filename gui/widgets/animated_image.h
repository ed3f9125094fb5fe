#pragma once

#include <cstdint>
#include <functional>

#include "gui/core/animation.h"
#include "gui/widgets/widget.h"

namespace gui {

// How fast a picture moves. The first two also choose one of the built-in frame sequences.
enum class FrameMode : uint8_t {
  SixFrames = 0,  // 30 steps a second, as are the next three.
  TenFrames = 1,
  Fast = 2,
  FastToo = 3,
  Slow = 4,    // 2 steps a second.
  Medium = 5,  // 16 steps a second.
};

// A picture that moves while it runs. It shows the spinner image, turning; without one the still
// image; without either a built-in sequence of frames. Ids are of the normal look's package.
class CAnimatedImage final : public CWidget {
 public:
  explicit CAnimatedImage(CLayer& parent);

  // 0 for none.
  void SetSpinnerImage(uint16_t id);
  void SetStillImage(uint16_t id);
  void SetRotating(bool rotating) { rotating_ = rotating; }
  void SetFrameMode(FrameMode mode);
  // Called after each step with the number of steps since SetRunning.
  void SetCycleCallback(std::function<void(uint64_t)> callback) { on_cycle_ = std::move(callback); }

  // Stopping turns the spinner back, but keeps the frame.
  void SetRunning(bool run);
  bool IsRunning() const { return animation_.IsRunning(); }

  uint16_t GetShownImage() const;
  int GetAngle() const { return angle_; }

  CLayer* GetContentLayer() override { return &GetLayer(); }
  void Paint(platform::Canvas& canvas) override;
  void OnRemoved() override;

 private:
  void OnCycleEnd();

  CAnimation animation_;
  std::function<void(uint64_t)> on_cycle_;
  uint64_t cycle_count_ = 0;
  int angle_ = 0;
  int frame_ = 0;
  uint16_t spinner_image_ = 0;
  uint16_t still_image_ = 0;
  bool ten_frames_ = false;
  bool rotating_ = true;
};

}  // namespace gui
