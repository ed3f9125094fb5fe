/*
 * Declares the emulated event services, in which an open event is a Record and its EFI_EVENT is
 * that record's address. Signalling and dispatching are separate steps linked by pending_, so a
 * notification can wait until the priority level allows it.
 */
#pragma once

#include <deque>
#include <list>
#include <optional>

#include "uefi/boot_services.h"

namespace host {

class Firmware;

// Events, timers and the task priority level.
class Events {
 public:
  explicit Events(Firmware& firmware) : firmware_(firmware) {}

  EFI_TPL tpl() const { return tpl_; }
  size_t count() const { return events_.size(); }
  void SignalGroup(const Guid& group);
  // Signals the timers that virtual time has reached.
  void FireTimers();

  EFI_TPL RaiseTPL(EFI_TPL tpl);
  void RestoreTPL(EFI_TPL tpl);
  EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                         EFI_EVENT* event);
  EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                           const Guid* group, EFI_EVENT* event);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t trigger_100ns);
  EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);

 private:
  struct Record {
    uint32_t type;
    EFI_TPL tpl;
    EFI_EVENT_NOTIFY notify;
    void* context;
    std::optional<Guid> group;
    bool signalled = false;
    // In the scheduler's virtual time; empty while no timer is set.
    std::optional<uint64_t> due{};
    uint64_t period = 0;
  };

  // Reports an event that is not open, unless it is null.
  Record* Find(EFI_EVENT event);
  void Signal(Record& record);
  void Queue(Record& record);
  void Dispatch();
  EFI_STATUS Check(EFI_EVENT event);

  Firmware& firmware_;
  EFI_TPL tpl_ = TPL_APPLICATION;
  // A list keeps each record at its address while others come and go, on which handles and
  // pending_ depend.
  std::list<Record> events_;
  // In the order of queueing, without duplicates, and only records still in events_.
  std::deque<Record*> pending_;
};

}  // namespace host
