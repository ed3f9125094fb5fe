/*
 * Converts between the number, text or time that a value holds and the text that is shown or typed
 * for it. ValueToText first looks at what the value holds and then at the kind; TextToValue goes
 * the other way and gives an empty value when the text cannot be converted. Numbers travel as
 * uint64_t, a negative one in two's complement, so that -1 is 2^64 - 1. The functions keep no
 * state.
 */
#include "gui/widgets/value_text.h"

#include <algorithm>
#include <limits>

#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace gui {
namespace {

// The digits come out lowest first and are reversed at the end. The loop runs at least once, so 0
// becomes "0" and not an empty text.
std::u16string Digits(uint64_t number, unsigned base) {
  std::u16string text;
  do {
    text.push_back(u"0123456789ABCDEF"[number % base]);
    number /= base;
  } while (number != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

// Returns false when the number would no longer fit.
bool AppendDigit(uint64_t& number, unsigned base, unsigned digit) {
  // The builtins store the wrapped result even when they report an overflow, so the number must
  // not be used after false.
  return !__builtin_mul_overflow(number, base, &number) &&
         !__builtin_add_overflow(number, digit, &number);
}

// "-5" gives 2^64 - 5, "12ab" gives 12, and a text without digits gives 0.
std::optional<uint64_t> DecimalTextToNumber(std::u16string_view text, NumericDisplay display) {
  text = platform::Trim(text);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  uint64_t magnitude = 0;
  for (const char16_t c : text) {
    if (!platform::IsDigit(c)) break;
    if (!AppendDigit(magnitude, 10, c - u'0')) return std::nullopt;
  }
  constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
  // The negative range reaches one further than the positive one: a magnitude of 2^63 is still
  // allowed here.
  if (negative) return magnitude > kLargestSigned + 1 ? std::nullopt : std::optional(-magnitude);
  // With an unsigned display the whole range up to 2^64 - 1 is accepted.
  if (display == NumericDisplay::SignedDecimal && magnitude > kLargestSigned) return std::nullopt;
  return magnitude;
}

constexpr bool IsTypedText(ValueKind kind) {
  return kind == ValueKind::Text || kind == ValueKind::Choice || kind == ValueKind::Password;
}

}  // namespace

std::u16string ValueToText(const ItemValue& value, ValueKind kind, NumericDisplay display) {
  if (const auto* text = value.AsText()) {
    return IsTypedText(kind) || kind == ValueKind::DisplayText ? *text : u"";
  }
  if (const auto number = value.AsNumber()) {
    if (kind == ValueKind::Checkbox) return *number != 0 ? u"1" : u"0";
    return NumberToText(*number, kind, display);
  }
  if (const EFI_TIME* time = value.AsTime()) {
    if (kind != ValueKind::Date) return TimeToText(*time, kind);
    return platform::WideSPrint(u"%02d/%02d/%04d", time->Month, time->Day, time->Year);
  }
  return {};
}

std::u16string NumberToText(uint64_t number, ValueKind kind, NumericDisplay display) {
  if (!IsNumeric(kind)) return {};
  // Bits beyond the width of the kind must not show: 0x1FF as Unsigned8 becomes 255.
  number = ReadNumber(number, kind);
  switch (display) {
    case NumericDisplay::SignedDecimal:
      return IntToDecimalText(static_cast<int64_t>(number));
    case NumericDisplay::UnsignedDecimal:
      return Digits(number, 10);
    case NumericDisplay::Hexadecimal:
      return Digits(number, 16);
  }
  return {};
}

std::u16string TimeToText(const EFI_TIME& time, ValueKind kind) {
  if (kind == ValueKind::ShortTime)
    return platform::WideSPrint(u"%02d:%02d", time.Hour, time.Minute);
  if (kind != ValueKind::Time) return {};
  return platform::WideSPrint(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

std::u16string IntToDecimalText(int64_t value) {
  // Negating the unsigned bits is defined for the smallest int64_t too, where negating the value
  // itself would overflow.
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u"-" + Digits(-bits, 10) : Digits(bits, 10);
}

uint64_t ReadNumber(uint64_t number, ValueKind kind) {
  switch (kind) {
    case ValueKind::Unsigned8:
      return static_cast<uint8_t>(number);
    case ValueKind::Unsigned16:
      return static_cast<uint16_t>(number);
    case ValueKind::Unsigned32:
      return static_cast<uint32_t>(number);
    case ValueKind::Signed8:
      // The narrow signed type brings in the sign and int64_t spreads it: 0xFF becomes -1, then
      // 2^64 - 1.
      return static_cast<uint64_t>(int64_t{static_cast<int8_t>(number)});
    case ValueKind::Signed16:
      return static_cast<uint64_t>(int64_t{static_cast<int16_t>(number)});
    case ValueKind::Signed32:
      return static_cast<uint64_t>(int64_t{static_cast<int32_t>(number)});
    default:
      return number;
  }
}

uint16_t CountDigits(uint64_t number, NumericDisplay display, ValueKind kind) {
  // Tested after the cut, so 256 as Unsigned8 counts as 0 as well. A signed -12 counts 3.
  if (ReadNumber(number, kind) == 0) return 0;
  return static_cast<uint16_t>(NumberToText(number, kind, display).size());
}

ItemValue TextToValue(std::u16string_view text, ValueKind kind, NumericDisplay display) {
  if (IsTypedText(kind)) return std::u16string(text);
  if (!IsNumeric(kind)) return {};
  const auto number = display == NumericDisplay::Hexadecimal ? HexTextToNumber(text)
                                                             : DecimalTextToNumber(text, display);
  return number ? ItemValue(*number) : ItemValue();
}

// Unlike the decimal reader it neither trims nor stops early: "1F" gives 31, but "1F " fails.
std::optional<uint64_t> HexTextToNumber(std::u16string_view text) {
  uint64_t number = 0;
  for (const char16_t c : text) {
    const auto digit = platform::HexDigitValue(c);
    if (!digit || !AppendDigit(number, 16, *digit)) return std::nullopt;
  }
  return number;
}

}  // namespace gui
