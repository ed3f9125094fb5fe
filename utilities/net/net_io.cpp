#include "utilities/net/net_io.h"

#include <algorithm>

#include "base/resident.h"

namespace utilities::net {

Result<std::unique_ptr<Completion>> Completion::Create() {
  std::unique_ptr<Completion> completion(new Completion());
  completion->event_ = TRY(Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify,
                                         const_cast<bool*>(&completion->done_)));
  return completion;
}

WaitWatch& Watch() { return Resident<WaitWatch>(); }

EFI_STATUS WatchWait() {
  const WaitWatch& watch = Watch();
  if (watch.step != nullptr && watch.step->Expired()) return EFI_TIMEOUT;
  return watch.between_polls ? watch.between_polls() : EFI_SUCCESS;
}

StepBound::StepBound(uint64_t timeout) : outer_(Watch().step), status_(EFI_SUCCESS) {
  auto deadline = Event::Timer(TimerRelative, timeout);
  if (!deadline) {
    status_ = deadline.status();
    return;
  }
  deadline_ = std::move(*deadline);
  Watch().step = this;
}

StepBound::~StepBound() {
  if (Watch().step == this) Watch().step = outer_;
}

bool StepBound::Expired() const {
  // Checking the timer clears it; the step stays over.
  if (!expired_ && deadline_) expired_ = deadline_.Check();
  return expired_ || (outer_ != nullptr && outer_->Expired());
}

EFI_STATUS WaitFor(const Completion& completion, uint64_t timeout,
                   const std::function<void()>& poll) {
  const Event deadline = TRY(Event::Timer(TimerRelative, timeout));
  while (!completion.done()) {
    poll();
    if (completion.done()) break;
    if (deadline.Check()) return EFI_TIMEOUT;
    TRY(WatchWait());
  }
  return EFI_SUCCESS;
}

EFI_STATUS WatchedStall(uint64_t microseconds) {
  constexpr uint64_t kSlice = 10'000;
  for (uint64_t left = microseconds; left > 0;) {
    const uint64_t slice = std::min(left, kSlice);
    Boot().Stall(slice);
    left -= slice;
    TRY(WatchWait());
  }
  return EFI_SUCCESS;
}

EFI_STATUS LocateDeviceHandles(const Guid& guid, size_t* count, EFI_HANDLE** handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *handles = nullptr;
  return Boot().LocateHandleBuffer(ByProtocol, &guid, nullptr, count, handles);
}

}  // namespace utilities::net
