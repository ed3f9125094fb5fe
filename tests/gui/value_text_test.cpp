#include "gui/widgets/value_text.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

using enum ValueKind;
using enum NumericDisplay;

constexpr uint64_t Bits(int64_t number) { return static_cast<uint64_t>(number); }

TEST(ValueText, ShowsEachKind) {
  const EFI_TIME moment{.Year = 2024, .Month = 3, .Day = 5, .Hour = 7, .Minute = 8, .Second = 9};
  const struct {
    ItemValue value;
    ValueKind kind;
    NumericDisplay display;
    std::u16string text;
  } cases[] = {
      {UINT64_MAX, Unsigned64, UnsignedDecimal, u"18446744073709551615"},
      {UINT64_MAX, Unsigned64, SignedDecimal, u"-1"},
      {UINT64_MAX, Unsigned64, Hexadecimal, u"FFFFFFFFFFFFFFFF"},
      {Bits(INT64_MIN), Signed64, SignedDecimal, u"-9223372036854775808"},
      {0x1FF, Unsigned8, SignedDecimal, u"255"},
      {0x88, Signed8, SignedDecimal, u"-120"},
      {0x8000, Signed16, SignedDecimal, u"-32768"},
      {uint64_t{0}, Unsigned32, Hexadecimal, u"0"},
      {7, Unsigned8, NumericDisplay{0x30}, u""},
      {2, Checkbox, SignedDecimal, u"1"},
      {moment, Date, SignedDecimal, u"03/05/2024"},
      {moment, Time, SignedDecimal, u"07:08:09"},
      {moment, ShortTime, SignedDecimal, u"07:08"},
      {std::u16string(u"Auto"), Choice, SignedDecimal, u"Auto"},
      {std::u16string(u"Auto"), Unsigned8, SignedDecimal, u""},
      {7, Text, SignedDecimal, u""},
      {{}, Date, SignedDecimal, u""},
  };
  for (const auto& [value, kind, display, text] : cases) {
    EXPECT_EQ(ValueToText(value, kind, display), text);
  }
}

TEST(ValueText, ReadsTypedNumbersWithoutWrappingRound) {
  const struct {
    std::u16string text;
    NumericDisplay display;
    ItemValue value;
  } cases[] = {
      {u"  -42x", SignedDecimal, Bits(-42)},
      {u"+300", UnsignedDecimal, 300},
      {u"aF", Hexadecimal, 0xAF},
      {u"", Hexadecimal, uint64_t{0}},
      {u"1G", Hexadecimal, {}},
      {u"10000000000000000", Hexadecimal, {}},
      {u"18446744073709551615", UnsignedDecimal, UINT64_MAX},
      {u"18446744073709551616", UnsignedDecimal, {}},
      {u"9223372036854775808", SignedDecimal, {}},
      {u"-9223372036854775808", SignedDecimal, Bits(INT64_MIN)},
  };
  for (const auto& [text, display, value] : cases) {
    EXPECT_TRUE(TextToValue(text, Unsigned8, display) == value) << testing::PrintToString(text);
  }
  EXPECT_TRUE(TextToValue(u"12", Password, Hexadecimal) == std::u16string(u"12"));
  EXPECT_TRUE(TextToValue(u"1", Checkbox, SignedDecimal).IsEmpty());
}

TEST(ValueText, CountsTheSignButNoDigitsForZero) {
  EXPECT_EQ(CountDigits(0x88, SignedDecimal, Signed8), 4);
  EXPECT_EQ(CountDigits(255, Hexadecimal, Unsigned8), 2);
  EXPECT_EQ(CountDigits(0, UnsignedDecimal, Unsigned8), 0);
}

}  // namespace
}  // namespace gui
