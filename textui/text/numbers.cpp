#include "textui/text/numbers.h"

#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace textui {
namespace {

uint64_t ParseDigits(std::u16string_view text, unsigned radix) {
  uint64_t value = 0;
  for (const char16_t character : text) {
    const auto digit = platform::HexDigitValue(character);
    if (!digit || *digit >= radix) break;
    value = value * radix + *digit;
  }
  return value;
}

}  // namespace

uint64_t ParseWideNumber(std::u16string_view text, NumberBase base) {
  switch (base) {
    case NumberBase::Decimal:
      return ParseDigits(text, 10);
    case NumberBase::Hexadecimal:
      return ParseDigits(text, 16);
    case NumberBase::SignedDecimal:
      return text.starts_with(u'-') ? 0 - ParseDigits(text.substr(1), 10) : ParseDigits(text, 10);
  }
  return 0;
}

std::u16string FormatTwoDigits(int value) {
  return platform::WideSPrint(value >= 10 ? u"%d" : u"0%d", value);
}

}  // namespace textui
