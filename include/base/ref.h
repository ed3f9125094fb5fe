#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The base of objects with shared ownership. They are made by MakeRef and held in Ref or WeakRef.
// The count lives in the object, so a Ref can be made from any plain pointer to it, `this`
// included.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

 protected:
  RefCounted() = default;
  virtual ~RefCounted() { Forget(); }

  // For an object that is finished before it can be destroyed: every WeakRef to it, present or
  // future, reads as null.
  void RevokeWeakRefs() const {
    if (watch_ == nullptr) watch_ = new Watch();
    watch_->alive = false;
  }

 private:
  template <typename T>
  friend class Ref;
  template <typename T>
  friend class WeakRef;

  // Outlives the object for as long as a WeakRef watches it.
  struct Watch {
    uint32_t holders = 1;
    bool alive = true;

    [[gnu::noinline]] void Release() {
      if (--holders == 0) delete this;
    }
  };

  void Retain() const { ++references_; }

  [[gnu::noinline]] void Release() const {
    if (--references_ != 0) return;
    // A destructor may take and drop references to its own object without destroying it again.
    references_ = 1;
    if (watch_ != nullptr) watch_->alive = false;
    delete this;
  }

  Watch* StartWatching() const {
    if (watch_ == nullptr) watch_ = new Watch();
    ++watch_->holders;
    return watch_;
  }

  void Forget() const {
    if (watch_ == nullptr) return;
    watch_->alive = false;
    watch_->Release();
  }

  // An object is born with the reference that MakeRef adopts, so its constructor may share `this`.
  mutable uint32_t references_ = 1;
  mutable Watch* watch_ = nullptr;
};

// Shares the ownership of an object. T may be incomplete where a Ref is only held or destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), counted_(object) { Retain(); }
  Ref(const Ref& other) : object_(other.object_), counted_(other.counted_) { Retain(); }
  Ref(Ref&& other) noexcept { Swap(other); }
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() {
    if (counted_ != nullptr) counted_->Release();
  }

  Ref& operator=(Ref other) noexcept {
    Swap(other);
    return *this;
  }

  // Takes over the reference that a new object is born with.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    ref.counted_ = object;
    return ref;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }
  friend bool operator==(const Ref& a, const T* b) { return a.object_ == b; }

 private:
  void Retain() const {
    if (counted_ != nullptr) counted_->Retain();
  }

  void Swap(Ref& other) {
    std::swap(object_, other.object_);
    std::swap(counted_, other.counted_);
  }

  T* object_ = nullptr;
  const RefCounted* counted_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// Points at an object without keeping it: it reads as null once the object's destruction has begun.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* object) : object_(object) {
    const RefCounted* counted = object;
    if (counted != nullptr) watch_ = counted->StartWatching();
  }
  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakRef(const Ref<U>& object) : WeakRef(object.get()) {}
  WeakRef(const WeakRef& other) : object_(other.object_), watch_(other.watch_) {
    if (watch_ != nullptr) ++watch_->holders;
  }
  ~WeakRef() {
    if (watch_ != nullptr) watch_->Release();
  }

  WeakRef& operator=(WeakRef other) noexcept {
    std::swap(object_, other.object_);
    std::swap(watch_, other.watch_);
    return *this;
  }

  T* get() const { return watch_ != nullptr && watch_->alive ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Keeps the object, if it is still there, for as long as the result lives.
  Ref<T> Lock() const { return get(); }
  void reset() { *this = nullptr; }

  friend bool operator==(const WeakRef& a, const T* b) { return a.get() == b; }

 private:
  T* object_ = nullptr;
  RefCounted::Watch* watch_ = nullptr;
};
