#pragma once

// State that lives as long as the image: made on first use, and destroyed, newest first, when the
// image's entry fails. With owners as its members, that alone undoes all that the entry did.

namespace resident_detail {

struct Link {
  void (*destroy)();
  Link* older;
};

inline Link* newest = nullptr;

template <typename T>
struct Slot {
  static void Destroy() {
    delete instance;
    instance = nullptr;
  }

  static inline T* instance = nullptr;
  static inline Link link{&Destroy, nullptr};
};

}  // namespace resident_detail

// The image's one object of type T. Its constructor must not ask for it again.
template <typename T>
T& Resident() {
  using Slot = resident_detail::Slot<T>;
  if (Slot::instance == nullptr) [[unlikely]] {
    Slot::instance = new T();
    Slot::link.older = resident_detail::newest;
    resident_detail::newest = &Slot::link;
  }
  return *Slot::instance;
}

// The object if it has been made, without making it.
template <typename T>
T* ResidentIfAny() {
  return resident_detail::Slot<T>::instance;
}

// A point in the order of creation, for ReleaseResidents.
using ResidentMark = const resident_detail::Link*;

inline ResidentMark CurrentResidentMark() { return resident_detail::newest; }

// Destroys the objects made since the mark; by default all of them.
inline void ReleaseResidents(ResidentMark since = nullptr) {
  while (resident_detail::newest != since && resident_detail::newest != nullptr) {
    const resident_detail::Link* link = resident_detail::newest;
    resident_detail::newest = link->older;
    link->destroy();
  }
}
