#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/guid.h"

namespace platform {

// One argument of WideSPrint. It knows its type, so no format can make the formatter read memory
// that it was not given.
struct FormatArgument {
  enum class Kind : uint8_t { None, Number, Wide, Ascii, Guid };

  FormatArgument() = default;
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> FormatArgument(T value)
      : kind(Kind::Number), number(static_cast<uint64_t>(value)) {}
  FormatArgument(std::u16string_view text) : kind(Kind::Wide), wide(text) {}
  FormatArgument(std::string_view text) : kind(Kind::Ascii), ascii(text) {}
  FormatArgument(const char16_t* text) : kind(Kind::Wide), wide(text != nullptr ? text : u"") {}
  FormatArgument(const char* text) : kind(Kind::Ascii), ascii(text != nullptr ? text : "") {}
  FormatArgument(const Guid& value) : kind(Kind::Guid), guid(value) {}

  Kind kind = Kind::None;
  uint64_t number = 0;
  std::u16string_view wide;
  std::string_view ascii;
  Guid guid;
};

// Formats with the UEFI conventions: %s, %S and %a (a string of either width), %c, %g and %G
// (GUID), %r (status name), %d, %i, %x and %X. Numbers are 32-bit unless 'l' precedes the
// conversion, and take a width (digits or '*') with an optional '0' flag. Any other conversion
// prints its letter.
std::u16string WideVSPrint(std::u16string_view format, std::span<const FormatArgument> arguments);

template <typename... Args>
std::u16string WideSPrint(std::u16string_view format, const Args&... args) {
  const FormatArgument arguments[] = {FormatArgument(args)..., FormatArgument()};
  return WideVSPrint(format, std::span(arguments, sizeof...(args)));
}

}  // namespace platform
