#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;
using Bytes = std::vector<uint8_t>;

// A type whose bytes are its value, so that it can be stored or sent as it is.
template <typename T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !requires {
  typename T::element_type;
}
&&!requires { typename T::traits_type; };

template <PlainRecord T>
ByteSpan BytesOf(const T& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

template <PlainRecord T>
MutableByteSpan MutableBytesOf(T& record) {
  return {reinterpret_cast<uint8_t*>(&record), sizeof(T)};
}

// The bytes of the elements of a vector, span or string (without a terminator).
template <typename Container>
ByteSpan ElementBytes(const Container& elements) {
  return {reinterpret_cast<const uint8_t*>(elements.data()),
          elements.size() * sizeof(*elements.data())};
}

inline Bytes Copy(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

inline bool SameBytes(ByteSpan a, ByteSpan b) {
  return a.size() == b.size() && (a.empty() || __builtin_memcmp(a.data(), b.data(), a.size()) == 0);
}

// Clears a secret in a way that the optimiser cannot remove.
inline void Wipe(MutableByteSpan secret) {
  for (volatile uint8_t& byte : secret) byte = 0;
}

// The number behind an enumerator.
template <typename Enum>
requires std::is_enum_v<Enum>
constexpr auto Raw(Enum value) { return static_cast<std::underlying_type_t<Enum>>(value); }
