#include "gui/motion/drag_tracker.h"

#include <cstdlib>

#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/scene/layer.h"
#include "platform/hardware/hardware.h"

namespace gui {

void DragTracker::Attach() {
  GuiApplication& application = GetGuiApplication();
  press_ = application.GetPointerPosition();
  grip_ = {target_.GetAbsoluteX() - press_.x, target_.GetAbsoluteY() - press_.y};
  last_pointer_ = press_;
  last_ticks_ = platform::ReadTimeStampCounter();
  sample_count_ = 0;
  if (!IsListening()) application.AddPointerListener(*this);
}

Velocity DragTracker::Detach() {
  if (!IsListening()) return {};
  GuiApplication& application = GetGuiApplication();
  application.RemovePointerListener(*this);

  const platform::Point release = application.GetPointerPosition();
  const bool strayed =
      std::abs(release.x - press_.x) > kDeadZone || std::abs(release.y - press_.y) > kDeadZone;
  if (sample_count_ < kSamples || !strayed) return {};

  Velocity sum;
  for (const Velocity& sample : samples_) sum = {sum.x + sample.x, sum.y + sample.y};
  return {sum.x / kSamples, sum.y / kSamples};
}

void DragTracker::MoveTarget(platform::Point position) {
  target_.SetPosition(HasHorizontal(axes_) ? limits_.horizontal.Clamp(position.x) : target_.GetX(),
                      HasVertical(axes_) ? limits_.vertical.Clamp(position.y) : target_.GetY());
}

void DragTracker::OnPointerMove(platform::Point pointer) {
  if (const CLayer* parent = target_.GetParent()) {
    MoveTarget({pointer.x + grip_.x - parent->GetAbsoluteX(),
                pointer.y + grip_.y - parent->GetAbsoluteY()});
  }
  RecordSpeed(pointer);
}

void DragTracker::RecordSpeed(platform::Point pointer) {
  constexpr uint64_t kMillisecond = 1'000'000;
  constexpr double kSecond = 1e9;
  const uint64_t now = platform::ReadTimeStampCounter();
  const uint64_t nanoseconds = TscToNanoseconds(now - last_ticks_);
  const double rate = kSecond / static_cast<double>(nanoseconds != 0 ? nanoseconds : kMillisecond);
  samples_[sample_count_++ % kSamples] = {(pointer.x - last_pointer_.x) * rate,
                                          (pointer.y - last_pointer_.y) * rate};
  last_pointer_ = pointer;
  last_ticks_ = now;
}

}  // namespace gui
