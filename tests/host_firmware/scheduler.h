#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace host {

class Firmware;
class Lockstep;

// Virtual time, and the turns that a test takes with blocking firmware code. Computing takes no
// time at all: the clock moves only while code polls or stalls, and only there does a run pause.
class Scheduler {
 public:
  using Condition = std::function<bool()>;
  static constexpr uint64_t kMillisecond = 1000;

  explicit Scheduler(Firmware& firmware);
  ~Scheduler();

  // Microseconds since the firmware was made.
  uint64_t now() const { return now_; }
  // Does something from the outside world, such as a key press, at a later virtual time.
  void After(uint64_t milliseconds, std::function<void()> action);

  // Called by the firmware's own services.
  void Advance(uint64_t microseconds);
  void PollFoundNothing();
  void TimeStampRead();
  // Stops the run for good. Returns only if called from the test's own stack.
  void Halt();

  // Called by Firmware, which documents them.
  void Start(std::function<void()> body);
  bool RunUntil(const Condition& condition, uint64_t milliseconds);
  bool IsRunning() const;
  bool HasReturned() const;
  // Forgets the run, and tells whether it was cut short.
  bool Abandon();

 private:
  void Tick(uint64_t microseconds);
  void OfferTurn();
  bool IsInsideRun() const;
  bool Holds(const Condition& condition);

  Firmware& firmware_;
  uint64_t now_ = 0;
  std::multimap<uint64_t, std::function<void()>> actions_;

  std::unique_ptr<Lockstep> run_;
  bool halted_ = false;
  const Condition* condition_ = nullptr;
  bool condition_met_ = false;
  bool evaluating_ = false;
  uint64_t deadline_ = 0;
  uint64_t next_evaluation_ = 0;
  uint64_t last_offer_ = 0;
  uint64_t polled_outside_run_ = 0;
};

}  // namespace host
