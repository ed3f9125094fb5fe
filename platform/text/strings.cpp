#include "platform/text/strings.h"

#include <algorithm>
#include <cstdint>

#include "base/byte_reader.h"

namespace platform {
namespace {

constexpr std::u16string_view kBlanks = u" \t";

std::u16string_view TrimLeft(std::u16string_view text) {
  return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

}  // namespace

std::u16string ToUpper(std::u16string text) {
  for (char16_t& c : text) c = ToUpper(c);
  return text;
}

std::u16string ToLower(std::u16string text) {
  for (char16_t& c : text) c = ToLower(c);
  return text;
}

std::u16string ToWide(std::string_view ascii) {
  const ByteSpan bytes = ElementBytes(ascii);
  return {bytes.begin(), bytes.end()};
}

std::string ToAscii(std::u16string_view text) {
  std::string ascii;
  for (const char16_t c : text) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return ascii;
}

std::u16string Ucs2Field(ByteSpan field) {
  std::u16string text;
  ByteReader in(field);
  while (const char16_t c = in.U16().value_or(0)) text.push_back(c);
  return text;
}

std::string AsciiField(ByteSpan field) {
  return {field.begin(), std::find(field.begin(), field.end(), 0)};
}

void StoreText(std::u16string_view text, std::span<char16_t> field) {
  if (field.empty()) return;
  const size_t length = text.copy(field.data(), field.size() - 1);
  std::fill(field.data() + length, field.data() + field.size(), 0);
}

std::u16string_view Trim(std::u16string_view text) {
  text = TrimLeft(text);
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

int32_t WideDecimalToInt(std::u16string_view text, std::u16string_view* rest) {
  text = TrimLeft(text);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const int64_t limit = negative ? -int64_t{INT32_MIN} : INT32_MAX;
  int64_t magnitude = 0;
  for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
    magnitude = std::min(magnitude * 10 + (text.front() - u'0'), limit);
  }
  if (rest != nullptr) *rest = text;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<uint64_t> ParseHex(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : digits) {
    const auto digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  return value;
}

void SecureFreeString(std::u16string& secret) {
  // Characters that were typed and erased again are still there, past the end.
  secret.resize(secret.capacity());
  Wipe({reinterpret_cast<uint8_t*>(secret.data()), secret.size() * sizeof(char16_t)});
  secret.clear();
}

}  // namespace platform
