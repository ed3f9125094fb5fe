#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/widgets/item_list.h"
#include "gui/widgets/item_value.h"

namespace gui {

// The text that shows a value: dates as MM/DD/YYYY, a checkbox as "1" or "0". Empty when the value
// does not suit the kind.
std::u16string ValueToText(const ItemValue& value, ValueKind kind,
                           NumericDisplay display = NumericDisplay::SignedDecimal);

// Hexadecimal is in upper case without a prefix. Empty unless the kind is numeric.
std::u16string NumberToText(uint64_t number, ValueKind kind, NumericDisplay display);

// Empty unless the kind is Time or ShortTime.
std::u16string TimeToText(const EFI_TIME& time, ValueKind kind);

std::u16string IntToDecimalText(int64_t value);

// Cuts a number to the width of its kind and widens it again, with its sign if the kind has one.
uint64_t ReadNumber(uint64_t number, ValueKind kind);

// The length of the number's text, a minus sign included; but 0 has no digits.
uint16_t CountDigits(uint64_t number, NumericDisplay display, ValueKind kind);

// The value that a typed text stands for. A decimal number may have leading blanks and a sign, and
// ends at the first other character; it is not cut to the width of its kind. Empty for kinds that
// cannot be typed, for a text that is not hexadecimal throughout, and for a number that does not
// fit in 64 bits.
ItemValue TextToValue(std::u16string_view text, ValueKind kind, NumericDisplay display);

// An empty text is 0.
std::optional<uint64_t> HexTextToNumber(std::u16string_view text);

}  // namespace gui
