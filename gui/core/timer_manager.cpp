#include "gui/core/timer_manager.h"

#include <utility>

#include "base/resident.h"
#include "gui/core/scratch_vector.h"
#include "gui/scene/layer.h"

namespace gui {

Timer CTimerManager::AddTimer(std::function<void()> callback, uint32_t ticks) {
  return Add(callback_timers_, std::move(callback), ticks);
}

Timer CTimerManager::AddLayerTimer(CLayer& layer, uint32_t ticks, uint32_t argument) {
  auto fire = [target = WeakRef<CLayer>(&layer), argument] {
    if (target) target->OnTimer(argument);
  };
  return Add(layer_timers_, std::move(fire), ticks);
}

void CTimerManager::OnTick() {
  CountDown(layer_timers_);
  CountDown(callback_timers_);
}

Timer CTimerManager::Add(Entries& entries, std::function<void()> callback, uint32_t ticks) {
  Timer timer;
  if (ticks == 0) return timer;
  timer.entry_ = MakeRef<Timer::Entry>();
  timer.entry_->callback = std::move(callback);
  timer.entry_->period = ticks;
  timer.entry_->remaining = ticks;
  entries.emplace_back(timer.entry_);
  return timer;
}

void CTimerManager::CountDown(Entries& entries) {
  std::erase_if(entries, [](const auto& entry) { return !entry; });
  // Copies, because a callback may add timers, cancel its own or run a modal loop.
  for (const auto& entry : ScratchVector(entries)) {
    if (!entry || --entry->remaining != 0) continue;
    entry->remaining = entry->period;
    const auto callback = entry->callback;
    callback();
  }
}

CTimerManager& GetTimerManager() { return Resident<CTimerManager>(); }

}  // namespace gui
