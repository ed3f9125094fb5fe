#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

enum class NumberBase : uint8_t { Decimal = 10, Hexadecimal = 16, SignedDecimal = 32 };

// Reads digits up to the first other character; no prefix is skipped. A negative number comes in
// two's complement, and an unknown base gives 0.
uint64_t ParseWideNumber(std::u16string_view text, NumberBase base);

// A field of a date or time: 7 becomes "07".
std::u16string FormatTwoDigits(int value);

}  // namespace textui
