/*
 * Moves virtual time and passes control between a test and the blocking code it runs. RunUntil
 * resumes the run; when that code polls or stalls, Tick moves the clock and fires what is due, and
 * OfferTurn yields to the test once its condition holds or its deadline has passed. Start needs
 * the last run to have returned or been abandoned.
 */
#include "tests/host_firmware/scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tests/host_firmware/firmware.h"
#include "tests/host_firmware/lockstep.h"

namespace host {
namespace {

constexpr uint64_t kPollTime = 500;
// Short, so that calibrating the counter against Stall comes out right.
constexpr uint64_t kTimeStampReadTime = 1;
constexpr uint64_t kPollLimitOutsideRun = 600'000 * Scheduler::kMillisecond;

}  // namespace

Scheduler::Scheduler(Firmware& firmware) : firmware_(firmware) {}
Scheduler::~Scheduler() = default;

void Scheduler::After(uint64_t milliseconds, std::function<void()> action) {
  // Actions due at the same time run in the order they were added.
  actions_.emplace(now_ + milliseconds * kMillisecond, std::move(action));
}

void Scheduler::Tick(uint64_t microseconds) {
  now_ += microseconds;
  while (!actions_.empty() && actions_.begin()->first <= now_) {
    // Taken out of the map before it is called, so an action may schedule others; one that is
    // already due runs in this same loop.
    actions_.extract(actions_.begin()).mapped()();
  }
  firmware_.events().FireTimers();
}

void Scheduler::Advance(uint64_t microseconds) {
  const uint64_t end = now_ + microseconds;
  while (now_ < end) {
    // Steps of at most a millisecond let timers and the test's condition act in the middle of a
    // long stall: 2500 microseconds pass as 1000, 1000 and 500.
    Tick(std::min(end - now_, kMillisecond));
    OfferTurn();
  }
}

void Scheduler::PollFoundNothing() {
  if (!IsInsideRun() && (polled_outside_run_ += kPollTime) > kPollLimitOutsideRun) {
    std::fputs("Firmware: ten minutes of polling on the test's own stack; use Start()\n", stderr);
    std::abort();
  }
  Advance(kPollTime);
}

void Scheduler::TimeStampRead() {
  Tick(kTimeStampReadTime);
  // The counter is also read in the middle of drawing; pause only where it is being waited on.
  if (now_ - last_offer_ >= kMillisecond) OfferTurn();
}

void Scheduler::OfferTurn() {
  last_offer_ = now_;
  // A condition may itself call services that move time, and must not start another turn from
  // there.
  if (!IsInsideRun() || evaluating_) return;
  run_->Heartbeat();
  // The condition is tried about once a millisecond, but the deadline is noticed even between two
  // tries.
  if (now_ < std::min(next_evaluation_, deadline_)) return;
  next_evaluation_ = now_ + kMillisecond;
  condition_met_ = Holds(*condition_);
  if (condition_met_ || now_ >= deadline_) run_->Yield();
}

bool Scheduler::Holds(const Condition& condition) {
  evaluating_ = true;
  const bool holds = condition();
  evaluating_ = false;
  return holds;
}

void Scheduler::Halt() {
  if (!IsInsideRun()) return;
  // Set before yielding, so that IsRunning() is false from then on and RunUntil does not resume
  // the run.
  halted_ = true;
  run_->Yield();
}

void Scheduler::Start(std::function<void()> body) {
  if (run_ && !run_->HasReturned()) {
    ReportMisuse("Start() while the last run has not returned; Reboot() first");
    return;
  }
  run_ = std::make_unique<Lockstep>(std::move(body));
}

bool Scheduler::RunUntil(const Condition& condition, uint64_t milliseconds) {
  // If the condition already holds, no time passes and the run is not resumed.
  if (Holds(condition)) return true;
  deadline_ = now_ + milliseconds * kMillisecond;
  if (IsRunning()) {
    condition_ = &condition;
    condition_met_ = false;
    run_->Resume();
    if (condition_met_) return true;
  }
  // With nothing running, timers still fire; not so on a machine that has been reset.
  while (!Holds(condition)) {
    if (halted_ || now_ >= deadline_) return false;
    Tick(std::min(deadline_ - now_, kMillisecond));
  }
  return true;
}

bool Scheduler::IsInsideRun() const { return run_ && run_->IsInside(); }
bool Scheduler::IsRunning() const { return run_ && !run_->HasReturned() && !halted_; }
bool Scheduler::HasReturned() const { return run_ && run_->HasReturned(); }

bool Scheduler::Abandon() {
  const bool cut_short = run_ && !run_->HasReturned();
  run_.reset();
  halted_ = false;
  // Pending actions go with the run, but the clock keeps its value.
  actions_.clear();
  return cut_short;
}

}  // namespace host
