#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace platform {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

constexpr std::optional<uint8_t> HexDigitValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return std::nullopt;
}

// Case changes touch the ASCII letters only.
constexpr char16_t ToUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }
constexpr char16_t ToLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }
std::u16string ToUpper(std::u16string text);
std::u16string ToLower(std::u16string text);

// Each byte becomes one character.
std::u16string ToWide(std::string_view ascii);
// A character outside ASCII becomes '?'.
std::string ToAscii(std::u16string_view text);

// The text in a fixed-size field: up to its terminator, or all of the field when it has none.
std::u16string Ucs2Field(ByteSpan field);
std::string AsciiField(ByteSpan field);

// Another driver's text, read no further than `max_length` characters; empty for null.
constexpr std::u16string_view TerminatedText(const char16_t* text, size_t max_length) {
  size_t length = 0;
  while (text != nullptr && length < max_length && text[length] != 0) ++length;
  return {text, length};
}

// Fills a fixed-size field with as much of the text as leaves room for a terminator, then zeros.
void StoreText(std::u16string_view text, std::span<char16_t> field);

// Without blanks and tabs at either end.
std::u16string_view Trim(std::u16string_view text);

// Reads blanks, a sign and decimal digits, and clamps to 32 bits. `rest` receives what follows.
int32_t WideDecimalToInt(std::u16string_view text, std::u16string_view* rest = nullptr);

// The value of one to sixteen hexadecimal digits with nothing around them.
std::optional<uint64_t> ParseHex(std::u16string_view digits);

// Overwrites a password with zeros and empties the string.
void SecureFreeString(std::u16string& secret);

}  // namespace platform
