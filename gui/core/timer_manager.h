#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/ref.h"

namespace gui {

class CLayer;

// Owns a repeating timer: destroying it, or assigning to it, cancels the timer.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&& other) noexcept = default;
  Timer& operator=(Timer&& other) noexcept = default;
  ~Timer() = default;

  bool IsActive() const { return static_cast<bool>(entry_); }
  void Cancel() { entry_ = {}; }

 private:
  friend class CTimerManager;

  struct Entry : RefCounted {
    std::function<void()> callback;
    uint32_t period = 0;
    uint32_t remaining = 0;
  };

  Ref<Entry> entry_;
};

// Counts timers down while one of the application's loops runs. A period of 0 ticks never fires.
class CTimerManager {
 public:
  static constexpr uint32_t kTickMilliseconds = 100;
  static constexpr uint32_t kTicksPerSecond = 1000 / kTickMilliseconds;

  [[nodiscard]] Timer AddTimer(std::function<void()> callback, uint32_t ticks);

  // Calls the OnTimer of the layer's view, for as long as the layer is in the scene.
  [[nodiscard]] Timer AddLayerTimer(CLayer& layer, uint32_t ticks, uint32_t argument = 0);

  // Layer timers fire first, then the others, each kind in the order of its creation.
  void OnTick();

 private:
  using Entries = std::vector<WeakRef<Timer::Entry>>;

  static Timer Add(Entries& entries, std::function<void()> callback, uint32_t ticks);
  static void CountDown(Entries& entries);

  Entries layer_timers_;
  Entries callback_timers_;
};

CTimerManager& GetTimerManager();

}  // namespace gui
