/*
 * Emulates UEFI events, timers and the task priority level. Signalling an event either sets its
 * flag or queues its notification, and Dispatch then runs the queued notifications whose level is
 * above the current one, highest first. Those held back by a raised level get their turn when
 * RestoreTPL lowers it. Timers fire when FireTimers compares their due times with the scheduler's
 * clock, and polls that find nothing are reported to that scheduler.
 */
#include "tests/host_firmware/events.h"

#include <algorithm>
#include <utility>

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr uint32_t kNotifyTypes = EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
constexpr uint64_t kTimerUnitsPerMicrosecond = 10;
// A periodic timer without a period fires on every tick of the firmware's own timer.
constexpr uint64_t kTimerTick = 10 * Scheduler::kMillisecond;

}  // namespace

// A handle is the address of its record. Comparing addresses lets a closed or made-up handle be
// detected without reading through it.
Events::Record* Events::Find(EFI_EVENT event) {
  for (Record& record : events_) {
    if (&record == event) return &record;
  }
  if (event != nullptr) ReportMisuse("use of an event that is not open");
  return nullptr;
}

void Events::Queue(Record& record) {
  // An event that is already waiting is not queued again, so several signals at a raised level
  // lead to one notification.
  if (std::find(pending_.begin(), pending_.end(), &record) == pending_.end())
    pending_.push_back(&record);
}

void Events::Signal(Record& record) {
  // The flag of a notify-signal event is never set, which is why Check refuses such events.
  if ((record.type & EVT_NOTIFY_SIGNAL) != 0) {
    Queue(record);
  } else {
    record.signalled = true;
  }
}

void Events::Dispatch() {
  while (!pending_.empty()) {
    // Among equal levels max_element picks the first, so these run in the order in which they were
    // queued.
    const auto next =
        std::max_element(pending_.begin(), pending_.end(),
                         [](const Record* a, const Record* b) { return a->tpl < b->tpl; });
    Record* record = *next;
    const EFI_TPL level = record->tpl;
    // If the highest level cannot interrupt, no other can. The queue is kept for a later Dispatch.
    if (level <= tpl_) return;
    // The record leaves the queue before the call, so a notification can queue its own event
    // again. It can also close that event, since the record is not used after the call.
    pending_.erase(next);
    const EFI_TPL interrupted = std::exchange(tpl_, level);
    record->notify(record, record->context);
    if (tpl_ != level) ReportMisuse("a notification returned at another TPL than it was called at");
    tpl_ = interrupted;
  }
}

void Events::SignalGroup(const Guid& group) {
  // The loop only sets flags and queues. Notifications run after it, when they can create or close
  // events without disturbing the iteration.
  for (Record& record : events_) {
    if (record.group == group) Signal(record);
  }
  Dispatch();
}

void Events::FireTimers() {
  const uint64_t now = firmware_.scheduler().now();
  for (Record& record : events_) {
    if (!record.due || *record.due > now) continue;
    if (record.period != 0) {
      // Keeps to the period's grid, but lets missed ticks collapse into one. With a due time of
      // 1000 and a period of 100, firing at 1030 sets 1100, while firing at 1250 sets 1251.
      record.due = std::max(*record.due + record.period, now + 1);
    } else {
      record.due.reset();
    }
    Signal(record);
  }
  Dispatch();
}

EFI_TPL Events::RaiseTPL(EFI_TPL tpl) {
  if (tpl < tpl_ || tpl > TPL_HIGH_LEVEL) ReportMisuse("RaiseTPL to a lower or invalid level");
  return std::exchange(tpl_, tpl);
}

void Events::RestoreTPL(EFI_TPL tpl) {
  if (tpl > tpl_) ReportMisuse("RestoreTPL to a higher level");
  tpl_ = tpl;
  Dispatch();
}

EFI_STATUS Events::CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                               EFI_EVENT* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS Events::CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify,
                                 const void* context, const Guid* group, EFI_EVENT* event) {
  const bool notifies = (type & kNotifyTypes) != 0;
  // An event can notify on wait or on signal, but not both.
  if (event == nullptr || (type & kNotifyTypes) == kNotifyTypes) return EFI_INVALID_PARAMETER;
  if (notifies && (notify == nullptr || (tpl != TPL_CALLBACK && tpl != TPL_NOTIFY)))
    return EFI_INVALID_PARAMETER;
  *event = &events_.emplace_back(Record{type, tpl, notify, const_cast<void*>(context),
                                        group ? std::optional(*group) : std::nullopt});
  return EFI_SUCCESS;
}

EFI_STATUS Events::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t trigger_100ns) {
  Record* record = Find(event);
  if (record == nullptr || (record->type & EVT_TIMER) == 0 || type > TimerRelative)
    return EFI_INVALID_PARAMETER;
  // Rounds down to whole microseconds: a trigger of 25 becomes 2.
  uint64_t delay = trigger_100ns / kTimerUnitsPerMicrosecond;
  if (type == TimerPeriodic && delay == 0) delay = kTimerTick;
  // A period of 0 marks a timer that fires once. With a delay of 0 such a timer is due at the next
  // FireTimers.
  record->period = type == TimerPeriodic ? delay : 0;
  record->due = firmware_.scheduler().now() + delay;
  if (type == TimerCancel) record->due.reset();
  return EFI_SUCCESS;
}

EFI_STATUS Events::SignalEvent(EFI_EVENT event) {
  Record* record = Find(event);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (const auto group = record->group) {
    SignalGroup(*group);
  } else {
    Signal(*record);
    Dispatch();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Events::CloseEvent(EFI_EVENT event) {
  Record* record = Find(event);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  firmware_.handles().DropNotifications(event);
  // The queue holds bare pointers, so the record has to leave it before the list frees the record.
  std::erase(pending_, record);
  events_.remove_if([&](const Record& other) { return &other == record; });
  return EFI_SUCCESS;
}

EFI_STATUS Events::Check(EFI_EVENT event) {
  Record* record = Find(event);
  if (record == nullptr || (record->type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  // The notification of a notify-wait event gets the chance to signal the event, and the flag is
  // read again below.
  if (!record->signalled && (record->type & EVT_NOTIFY_WAIT) != 0) {
    Queue(*record);
    Dispatch();
  }
  // A successful check uses up the signal, so the next one needs a new signal.
  return std::exchange(record->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS Events::CheckEvent(EFI_EVENT event) {
  const EFI_STATUS status = Check(event);
  if (status != EFI_SUCCESS) firmware_.scheduler().PollFoundNothing();
  return status;
}

EFI_STATUS Events::WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0 || events == nullptr) return EFI_INVALID_PARAMETER;
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      const EFI_STATUS status = Check(events[i]);
      // An invalid event ends the wait too, with its index and the error.
      if (status == EFI_NOT_READY) continue;
      if (index != nullptr) *index = i;
      return status;
    }
    // Check leaves this report to its callers, so a round over many events counts as one empty
    // poll.
    firmware_.scheduler().PollFoundNothing();
  }
}

}  // namespace host
