#include "utilities/net/net_io.h"

namespace utilities::net {

Result<std::unique_ptr<Completion>> Completion::Create() {
  std::unique_ptr<Completion> completion(new Completion());
  completion->event_ = TRY(Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify,
                                         const_cast<bool*>(&completion->done_)));
  return completion;
}

EFI_STATUS WaitFor(const Completion& completion, uint64_t timeout,
                   const std::function<void()>& poll) {
  const Event deadline = TRY(Event::Timer(TimerRelative, timeout));
  while (!completion.done()) {
    poll();
    if (completion.done()) break;
    if (deadline.Check()) return EFI_TIMEOUT;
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
