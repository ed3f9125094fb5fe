#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/ref.h"

namespace gui {

// Maps progress from 0 to 1 onto the same range.
using Easing = double (*)(double progress);

constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseOutQuad(double progress) { return progress * (2 - progress); }
constexpr double EaseInCubic(double progress) { return progress * progress * progress; }

// What an animation drives. Any of these may be empty, and may stop or restart the animation.
struct CAnimationTarget {
  std::function<void()> start = {};
  // Once a pass; a run's last step is exactly its end value.
  std::function<void(double eased)> step = {};
  std::function<void()> end = {};
  // An auto-reversing animation has turned round.
  std::function<void()> restart = {};
  std::function<void(size_t index)> marker = {};
};

// A value that runs from 0 to 1 over time. Keep it as a member of the object that it moves;
// destroying it stops it.
//
//   CAnimation slide_{{.duration = 400, .easing = EaseOutQuad},
//                     {.step = [this](double eased) { StepSlide(eased); }}};
class CAnimation {
 public:
  static constexpr size_t kMarkers = 5;

  // Times are in milliseconds.
  struct Timing {
    uint32_t duration = 100;
    uint32_t delay = 0;  // Progress stays at its start meanwhile.
    Easing easing = EaseLinear;
    bool repeat = false;
    bool reverse = false;  // From 1 down to 0.
    bool auto_reverse = false;
    // Times since the start. Each is reported once, when it is reached, and then cleared.
    std::array<std::optional<uint32_t>, kMarkers> markers = {};
  };

  CAnimation(const Timing& timing, CAnimationTarget target);
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  ~CAnimation();

  Timing& GetTiming();
  bool IsRunning() const;

  // From the beginning, even when it is running.
  void StartAnimation();
  // Leaves things where they are; the target hears of no end.
  void Stop();
  // Goes on from where Stop left it.
  void Resume();

 private:
  friend class CAnimationManager;
  struct State;

  Ref<State> state_;
};

// Advances the running animations once a pass, and asks for passes only while there are any.
class CAnimationManager {
 public:
  CAnimationManager();
  ~CAnimationManager();

  bool IsActive() const { return !running_.empty(); }
  void OnSignal();

 private:
  friend class CAnimation;

  void Enter(CAnimation::State& animation);

  std::vector<WeakRef<CAnimation::State>> running_;
};

CAnimationManager& GetAnimationManager();

}  // namespace gui
