#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace host {

// Runs a function on a stack of its own, taking turns with the test: only one of the two ever runs.
//
// Firmware code cannot be unwound, so a function that has not returned when its Lockstep dies stays
// parked for good. LeakSanitizer scans the stacks of parked threads, which tells what the function
// still held from what it had really lost.
class Lockstep {
 public:
  explicit Lockstep(std::function<void()> body);
  ~Lockstep();

  // From the test: lets the function run until it yields or returns. Ends the process if the
  // function spins for a minute of real time without a Heartbeat.
  void Resume();
  // From the function: hands control to the test.
  void Yield();
  void Heartbeat() { shared_->heartbeats.fetch_add(1, std::memory_order_relaxed); }

  bool IsInside() const { return std::this_thread::get_id() == thread_.get_id(); }
  bool HasReturned() const { return shared_->returned; }

 private:
  struct Shared {
    std::function<void()> body;
    sem_t body_turn;
    sem_t test_turn;
    std::atomic<uint64_t> heartbeats;
    bool returned;
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace host
