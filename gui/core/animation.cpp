#include "gui/core/animation.h"

#include <algorithm>
#include <utility>

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/core/scratch_vector.h"

namespace gui {

// Apart from the animation, so that a target may destroy that in the middle of a tick.
struct CAnimation::State : RefCounted {
  void Tick(uint64_t now);
  void ReportMarkers(uint64_t elapsed);
  void Step(double forward);
  void EndRun();

  Timing timing;
  CAnimationTarget target;
  uint64_t start = 0;
  std::optional<uint64_t> stopped_at;
  double progress = 0;
  bool running = false;
  // Changes whenever the owner starts, stops or destroys the animation.
  uint32_t run = 0;
};

void CAnimation::State::Tick(uint64_t now) {
  const uint32_t this_run = run;
  const uint64_t elapsed = now - std::min(start, now);
  ReportMarkers(elapsed);
  if (run != this_run) return;

  if (elapsed < uint64_t{timing.delay} + timing.duration) {
    const bool waiting = elapsed <= timing.delay;
    Step(waiting ? 0 : static_cast<double>(elapsed - timing.delay) / timing.duration);
    return;
  }
  Step(1);
  if (run == this_run) EndRun();
}

void CAnimation::State::ReportMarkers(uint64_t elapsed) {
  for (size_t i = 0; i < kMarkers && running; ++i) {
    std::optional<uint32_t>& marker = timing.markers[i];
    if (!marker || *marker > elapsed) continue;
    marker.reset();
    if (target.marker) target.marker(i);
  }
}

void CAnimation::State::Step(double forward) {
  progress = timing.reverse ? 1 - forward : forward;
  if (target.step) target.step(timing.easing(progress));
}

// The next state is settled first, so that the target can overrule it.
void CAnimation::State::EndRun() {
  const uint32_t this_run = run;
  const bool turns = timing.auto_reverse;
  if (turns) timing.reverse = !timing.reverse;
  running = turns || timing.repeat;
  start = NowMilliseconds();
  if (target.end) target.end();
  if (turns && run == this_run && target.restart) target.restart();
}

CAnimation::CAnimation(const Timing& timing, CAnimationTarget target) : state_(MakeRef<State>()) {
  state_->timing = timing;
  state_->target = std::move(target);
}

CAnimation::~CAnimation() {
  state_->running = false;
  ++state_->run;
}

CAnimation::Timing& CAnimation::GetTiming() { return state_->timing; }

bool CAnimation::IsRunning() const { return state_->running; }

void CAnimation::StartAnimation() {
  const Ref<State> state = state_;
  state->start = NowMilliseconds();
  state->stopped_at.reset();
  state->running = true;
  ++state->run;
  GetAnimationManager().Enter(*state);
  if (state->target.start) state->target.start();
}

void CAnimation::Stop() {
  if (!state_->running) return;
  state_->running = false;
  state_->stopped_at = NowMilliseconds();
  ++state_->run;
}

void CAnimation::Resume() {
  const std::optional<uint64_t> stopped_at = std::exchange(state_->stopped_at, {});
  if (!stopped_at) return;
  state_->start += NowMilliseconds() - *stopped_at;
  state_->running = true;
  GetAnimationManager().Enter(*state_);
}

CAnimationManager::CAnimationManager() = default;

CAnimationManager::~CAnimationManager() = default;

void CAnimationManager::OnSignal() {
  const auto drop_finished = [this] {
    std::erase_if(running_,
                  [](const auto& animation) { return !animation || !animation->running; });
  };
  drop_finished();
  if (running_.empty()) return;
  // Before the ticks, so that animations go on in a modal loop that one of them opens.
  GetGuiApplication().Request(GuiSignal::Animate);

  const uint64_t now = NowMilliseconds();
  for (const auto& entry : ScratchVector(running_)) {
    const Ref<CAnimation::State> animation = entry.Lock();
    if (animation && animation->running) animation->Tick(now);
  }
  drop_finished();
}

void CAnimationManager::Enter(CAnimation::State& animation) {
  if (std::find(running_.begin(), running_.end(), &animation) == running_.end()) {
    running_.emplace_back(&animation);
  }
  GetGuiApplication().Request(GuiSignal::Animate);
}

CAnimationManager& GetAnimationManager() { return Resident<CAnimationManager>(); }

}  // namespace gui
