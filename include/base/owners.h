#pragma once

// Owners of firmware resources: each gives its resource back when it is destroyed.

#include <cstring>
#include <memory>
#include <utility>

#include "base/bytes.h"
#include "base/result.h"
#include "base/services.h"

struct PoolDeleter {
  void operator()(const void* memory) const { Boot().FreePool(const_cast<void*>(memory)); }
};

// Pool memory that another driver allocated for us, such as a configuration string.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// A block of pool memory. Unlike a standard container it reports a failed allocation, so it holds
// whatever has its size decided outside the driver.
class PoolBuffer {
 public:
  PoolBuffer() = default;
  // Adopts memory that the firmware allocated.
  PoolBuffer(void* memory, size_t size) : data_(static_cast<uint8_t*>(memory)), size_(size) {}
  PoolBuffer(PoolBuffer&& other) noexcept { *this = std::move(other); }
  PoolBuffer& operator=(PoolBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Zero-filled, and aligned to 8 bytes.
  static Result<PoolBuffer> Allocate(size_t size) {
    if (size == 0) return PoolBuffer();
    void* memory = nullptr;
    if (IsError(Boot().AllocatePool(EfiBootServicesData, size, &memory))) {
      return Error(EFI_OUT_OF_RESOURCES);
    }
    std::memset(memory, 0, size);
    return PoolBuffer(memory, size);
  }

  static Result<PoolBuffer> CopyOf(ByteSpan bytes) {
    PoolBuffer copy = TRY(Allocate(bytes.size()));
    if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
    return copy;
  }

  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  ByteSpan bytes() const { return {data(), size_}; }
  MutableByteSpan mutable_bytes() { return {data(), size_}; }

  // Forgets the bytes past `size`; the memory stays allocated.
  void Truncate(size_t size) { size_ = size < size_ ? size : size_; }

  // Hands the memory to a caller that frees it with FreePool.
  uint8_t* Release() {
    size_ = 0;
    return data_.release();
  }

 private:
  PoolPtr<uint8_t> data_;
  size_t size_ = 0;
};

// Timer periods, in the firmware's unit of 100 ns.
constexpr uint64_t Milliseconds(uint64_t count) { return count * 10'000; }
constexpr uint64_t Seconds(uint64_t count) { return Milliseconds(count * 1000); }

class Event {
 public:
  Event() = default;
  explicit Event(EFI_EVENT event) : event_(event) {}

  static Result<Event> Create(uint32_t type, EFI_TPL tpl = TPL_CALLBACK,
                              EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr) {
    EFI_EVENT event = nullptr;
    TRY(Boot().CreateEvent(type, tpl, notify, context, &event));
    return Event(event);
  }

  // A member of an event group, notified at TPL_CALLBACK.
  static Result<Event> InGroup(const Guid& group, EFI_EVENT_NOTIFY notify,
                               void* context = nullptr) {
    EFI_EVENT event = nullptr;
    TRY(Boot().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &group, &event));
    return Event(event);
  }

  // A running timer. Without `notify` it is for Check and WaitForEvent.
  static Result<Event> Timer(EFI_TIMER_DELAY kind, uint64_t period,
                             EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr,
                             EFI_TPL tpl = TPL_CALLBACK) {
    const uint32_t type = notify != nullptr ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
    Event timer = TRY(Create(type, tpl, notify, context));
    TRY(Boot().SetTimer(timer.get(), kind, period));
    return timer;
  }

  // Notified at TPL_CALLBACK each time that the protocol is installed.
  static Result<Event> OnProtocol(const Guid& protocol, EFI_EVENT_NOTIFY notify,
                                  void* context = nullptr, void** registration = nullptr) {
    Event event = TRY(Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context));
    void* unused = nullptr;
    TRY(Boot().RegisterProtocolNotify(&protocol, event.get(),
                                      registration != nullptr ? registration : &unused));
    return event;
  }

  EFI_EVENT get() const { return event_.get(); }
  explicit operator bool() const { return event_ != nullptr; }

  // Whether the event was signalled; asking clears it.
  bool Check() const { return Boot().CheckEvent(get()) == EFI_SUCCESS; }
  void Signal() const { Boot().SignalEvent(get()); }
  void Close() { event_.reset(); }
  // Hands the event to whoever closes it with CloseEvent.
  EFI_EVENT Release() { return event_.release(); }

 private:
  struct Closer {
    void operator()(EFI_EVENT event) const { Boot().CloseEvent(event); }
  };
  std::unique_ptr<void, Closer> event_;
};

// A notify function that sets the bool at its context.
inline void EFIAPI SetFlagNotify(EFI_EVENT /*event*/, void* flag) {
  *static_cast<volatile bool*>(flag) = true;
}

inline EFI_TPL CurrentTpl() {
  const EFI_TPL tpl = Boot().RaiseTPL(TPL_HIGH_LEVEL);
  Boot().RestoreTPL(tpl);
  return tpl;
}

// Runs a scope at the given TPL, whether that lies above or below the caller's.
class ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL tpl) : previous_(MoveTo(tpl)) {}
  ScopedTpl(const ScopedTpl&) = delete;
  ScopedTpl& operator=(const ScopedTpl&) = delete;
  ~ScopedTpl() { MoveTo(previous_); }

 private:
  static EFI_TPL MoveTo(EFI_TPL tpl) {
    const EFI_TPL previous = Boot().RaiseTPL(TPL_HIGH_LEVEL);
    Boot().RestoreTPL(tpl);
    return previous;
  }

  EFI_TPL previous_;
};

// A protocol interface that stays installed for as long as this object lives.
class InstalledProtocol {
 public:
  InstalledProtocol() = default;
  InstalledProtocol(InstalledProtocol&& other) noexcept { *this = std::move(other); }
  InstalledProtocol& operator=(InstalledProtocol&& other) noexcept {
    Uninstall();
    handle_ = std::exchange(other.handle_, nullptr);
    guid_ = other.guid_;
    interface_ = other.interface_;
    return *this;
  }
  ~InstalledProtocol() { Uninstall(); }

  // A null handle makes a new one.
  static Result<InstalledProtocol> Install(EFI_HANDLE handle, const Guid& guid, void* interface) {
    TRY(Boot().InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface));
    InstalledProtocol installed;
    installed.handle_ = handle;
    installed.guid_ = guid;
    installed.interface_ = interface;
    return installed;
  }

  template <typename Protocol>
  static Result<InstalledProtocol> Install(EFI_HANDLE handle, Protocol* interface) {
    return Install(handle, Protocol::kGuid, const_cast<std::remove_const_t<Protocol>*>(interface));
  }

  EFI_HANDLE handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  void Uninstall() {
    if (handle_ == nullptr) return;
    Boot().UninstallProtocolInterface(std::exchange(handle_, nullptr), &guid_, interface_);
  }

 private:
  EFI_HANDLE handle_ = nullptr;
  Guid guid_;
  void* interface_ = nullptr;
};

// Gives a flag or a protocol's operation another value for as long as this object lives.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& slot, std::type_identity_t<T> value)
      : slot_(slot), previous_(std::exchange(slot, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { slot_ = std::move(previous_); }

  const T& previous() const { return previous_; }

 private:
  T& slot_;
  T previous_;
};

// Runs a clean-up step at the end of the scope, for a resource that has no owner of its own.
template <typename Step>
class OnExit {
 public:
  explicit OnExit(Step step) : step_(std::move(step)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { step_(); }

 private:
  Step step_;
};
