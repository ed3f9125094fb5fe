#pragma once

// What belongs to one run of setup. It dies when that run ends, so the next one starts clean.

#include <memory>

namespace frontend {

namespace session_detail {

using Owner = std::unique_ptr<void, void (*)(void*)>;

// Its address stands for the type.
template <typename T>
inline constexpr char kTag = 0;

void* Find(const void* tag);
void* Keep(const void* tag, Owner object);

}  // namespace session_detail

// This run's object of type T, if it has been made.
template <typename T>
T* InSessionIfAny() {
  return static_cast<T*>(session_detail::Find(&session_detail::kTag<T>));
}

// This run's one object of type T, made on first use. Its constructor must not ask for it again.
template <typename T>
T& InSession() {
  if (T* object = InSessionIfAny<T>()) return *object;
  session_detail::Owner object(new T(), [](void* made) { delete static_cast<T*>(made); });
  return *static_cast<T*>(session_detail::Keep(&session_detail::kTag<T>, std::move(object)));
}

// Destroys all of them, newest first. Not to be called from within a loop.
void EndSetupSession();

}  // namespace frontend
