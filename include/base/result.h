#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "uefi/status.h"

// A failure on its way out of a function that returns either a Result or a plain status.
struct Error {
  constexpr explicit Error(EFI_STATUS failure) : status(failure) {}
  constexpr operator EFI_STATUS() const { return status; }

  EFI_STATUS status;
};

// A value, or the status that tells why there is none.
template <typename T>
class [[nodiscard]] Result {
 public:
  constexpr Result(Error error) : status_(error.status) {}

  template <typename U = T>
  requires(std::is_convertible_v<U, T> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
           !std::is_same_v<std::remove_cvref_t<U>, Result>) constexpr Result(U&& value)
      : value_(std::in_place, std::forward<U>(value)) {}

  constexpr bool ok() const { return value_.has_value(); }
  constexpr explicit operator bool() const { return ok(); }
  constexpr EFI_STATUS status() const { return status_; }

  constexpr T& operator*() & { return *value_; }
  constexpr const T& operator*() const& { return *value_; }
  constexpr T operator*() && { return std::move(*value_); }
  constexpr T* operator->() { return &*value_; }
  constexpr const T* operator->() const { return &*value_; }

  constexpr T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
  constexpr T value_or(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

 private:
  std::optional<T> value_;
  EFI_STATUS status_ = EFI_SUCCESS;
};

namespace try_detail {

constexpr bool Failed(EFI_STATUS status) { return IsError(status); }
constexpr EFI_STATUS StatusOf(EFI_STATUS status) { return status; }
constexpr void ValueOf(EFI_STATUS /*status*/) {}

template <typename T>
constexpr bool Failed(const Result<T>& result) {
  return !result.ok();
}
template <typename T>
constexpr EFI_STATUS StatusOf(const Result<T>& result) {
  return result.status();
}
template <typename T>
constexpr T ValueOf(Result<T>& result) {
  return std::move(*result);
}

}  // namespace try_detail

// Evaluates a Result or an EFI_STATUS, and returns its failure from the calling function. For a
// Result, the expression's value is the value held.
#define TRY(...)                                                                          \
  ({                                                                                      \
    auto try_outcome = (__VA_ARGS__);                                                     \
    if (try_detail::Failed(try_outcome)) return Error(try_detail::StatusOf(try_outcome)); \
    try_detail::ValueOf(try_outcome);                                                     \
  })
