/*
 * Passes control back and forth between the test and a second thread by means of two semaphores.
 * Resume posts the body's semaphore and waits on the test's, and Yield does the reverse. Both
 * start at zero, so the body waits for the first Resume.
 */
#include "tests/host_firmware/lockstep.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace host {
namespace {

constexpr time_t kSpinLimitSeconds = 60;

// sem_wait also fails when a signal interrupts it, which must not count as a turn.
void Await(sem_t& turn) {
  while (sem_wait(&turn) != 0) {
  }
}

}  // namespace

Lockstep::Lockstep(std::function<void()> body) : shared_(std::make_shared<Shared>()) {
  shared_->body = std::move(body);
  sem_init(&shared_->body_turn, 0, 0);
  sem_init(&shared_->test_turn, 0, 0);
  thread_ = std::thread([shared = shared_] {
    Await(shared->body_turn);
    shared->body();
    shared->returned = true;
    sem_post(&shared->test_turn);
  });
}

Lockstep::~Lockstep() {
  if (HasReturned()) {
    thread_.join();
  } else {
    // The parked thread holds its own reference to Shared, so its semaphores stay alive.
    thread_.detach();
  }
}

void Lockstep::Resume() {
  sem_post(&shared_->body_turn);
  for (;;) {
    const uint64_t heartbeats = shared_->heartbeats;
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kSpinLimitSeconds;
    if (sem_timedwait(&shared_->test_turn, &deadline) == 0) return;
    // An interrupted wait, or a heartbeat within the 60 seconds, starts a new wait with a fresh
    // deadline.
    if (errno == ETIMEDOUT && heartbeats == shared_->heartbeats) {
      std::fputs("Firmware: the code under test spins without polling anything\n", stderr);
      std::abort();
    }
  }
}

void Lockstep::Yield() {
  Shared& shared = *shared_;  // Outlives `this`, which the test may destroy once it has its turn.
  sem_post(&shared.test_turn);
  Await(shared.body_turn);
}

}  // namespace host
