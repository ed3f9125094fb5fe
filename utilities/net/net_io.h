#pragma once

#include <functional>
#include <memory>

#include "base/owners.h"
#include "base/result.h"
#include "base/services.h"
#include "platform/firmware/signals.h"
#include "uefi/boot_services.h"

// What the update's network clients share: completion tokens whose event only sets a flag, waits
// that always end, and service children that are given back.
namespace utilities::net {

// The event of one completion token. It stays where it was made, so the flag's address holds.
class Completion {
 public:
  static Result<std::unique_ptr<Completion>> Create();

  EFI_EVENT event() const { return event_.get(); }
  bool done() const { return done_; }
  void Clear() { done_ = false; }

 private:
  Completion() = default;

  Event event_;
  volatile bool done_ = false;
};

// Asks the watch whether the wait goes on.
EFI_STATUS WatchWait();

// A whole step of a client, such as one transfer, that has to end within `timeout` (in 100 ns
// units), however busy the peer keeps it: while this lives, every wait ends with EFI_TIMEOUT once
// the time is up.
class StepBound {
 public:
  explicit StepBound(uint64_t timeout);
  ~StepBound();
  StepBound(const StepBound&) = delete;
  StepBound& operator=(const StepBound&) = delete;

  // Whether the timer could be made; without it the step cannot be bounded.
  EFI_STATUS status() const { return status_; }
  bool Expired() const;

 private:
  Event deadline_;
  const StepBound* outer_;
  EFI_STATUS status_;
  mutable bool expired_ = false;
};

// What every wait of the clients does between two polls. Whoever blocks the screen with a network
// call sets `between_polls`, to keep the screen alive and to let the user give up: anything but
// EFI_SUCCESS ends the wait with that status.
struct WaitWatch {
  std::function<EFI_STATUS()> between_polls;
  const StepBound* step = nullptr;
};
WaitWatch& Watch();

// Polls until the completion is done: EFI_TIMEOUT after `timeout` (in 100 ns units), or whatever
// ended the watch.
EFI_STATUS WaitFor(const Completion& completion, uint64_t timeout,
                   const std::function<void()>& poll);

// Stalls for `microseconds`, in slices, asking the watch between them.
EFI_STATUS WatchedStall(uint64_t microseconds);

// A child of a network service on one device, with its protocol opened by the driver. Dropping
// it closes the protocol and destroys the child.
template <class Binding, class Protocol>
class ServiceChild {
 public:
  static Result<std::unique_ptr<ServiceChild>> Create(EFI_HANDLE device, EFI_HANDLE agent) {
    auto* binding = TRY(RequireOn<Binding>(device));
    std::unique_ptr<ServiceChild> child(new ServiceChild(binding, agent));
    TRY(binding->CreateChild(binding, &child->handle_));
    if (child->handle_ == nullptr) return Error(EFI_LOAD_ERROR);
    void* interface = nullptr;
    TRY(Boot().OpenProtocol(child->handle_, &Protocol::kGuid, &interface, agent, child->handle_,
                            EFI_OPEN_PROTOCOL_BY_DRIVER));
    if (interface == nullptr) return Error(EFI_LOAD_ERROR);
    child->protocol_ = static_cast<Protocol*>(interface);
    return child;
  }
  ServiceChild(const ServiceChild&) = delete;
  ServiceChild& operator=(const ServiceChild&) = delete;
  ~ServiceChild() {
    if (protocol_ != nullptr) {
      Boot().CloseProtocol(handle_, &Protocol::kGuid, agent_, handle_);
    }
    if (handle_ != nullptr) binding_->DestroyChild(binding_, handle_);
  }

  Protocol* operator->() const { return protocol_; }
  Protocol* get() const { return protocol_; }

 private:
  ServiceChild(Binding* binding, EFI_HANDLE agent) : binding_(binding), agent_(agent) {}

  Binding* binding_;
  EFI_HANDLE agent_;
  EFI_HANDLE handle_ = nullptr;
  Protocol* protocol_ = nullptr;
};

// A line of the clients' debug output. Nothing that a user typed is ever given to it.
template <typename... Args>
void Trace(std::u16string_view format, const Args&... args) {
  platform::DebugPrint(platform::DebugLevel::Info, format, args...);
}

// The handles with a protocol, in a pool array that the caller frees, as the update's protocols
// hand them out.
EFI_STATUS LocateDeviceHandles(const Guid& guid, size_t* count, EFI_HANDLE** handles);

}  // namespace utilities::net
