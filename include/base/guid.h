#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

// A GUID in its firmware layout. Literals are parsed, and their syntax checked, at compile time.
// It needs no alignment, so that it can be a field of a packed record.
struct [[gnu::packed]] Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  constexpr Guid() = default;

  consteval explicit Guid(const char (&text)[37])
      : data1(Hex(text, 0, 8)), data2(Hex(text, 9, 4)), data3(Hex(text, 14, 4)) {
    for (const size_t dash : {8, 13, 18, 23}) {
      if (text[dash] != '-') MalformedLiteral();
    }
    for (size_t i = 0; i < data4.size(); ++i) data4[i] = Hex(text, (i < 2 ? 19 : 20) + 2 * i, 2);
  }

  constexpr bool IsNull() const { return *this == Guid(); }

  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  // Not constexpr, so reaching it is a compile error.
  static void MalformedLiteral();

  static consteval uint32_t Hex(const char* text, size_t first, size_t digits) {
    uint32_t value = 0;
    for (size_t i = first; i < first + digits; ++i) {
      const int c = text[i] | 0x20;
      if ((c < '0' || c > '9') && (c < 'a' || c > 'f')) MalformedLiteral();
      value = value << 4 | (c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
  }
};
static_assert(sizeof(Guid) == 16);
