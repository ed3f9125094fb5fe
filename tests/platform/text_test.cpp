#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "platform/text/status_names.h"
#include "platform/text/strings.h"

namespace platform {
namespace {

TEST(Format, FollowsTheUefiConventions) {
  const Guid guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");
  const std::pair<std::u16string, const char*> cases[] = {
      {WideSPrint(u"%5d|%05X|%x", 42, 0x2a, -1), "   42|0002A|ffffffff"},
      {WideSPrint(u"%d %ld %04d", 0xFFFFFFFFU, INT64_MIN, -7), "-1 -9223372036854775808 -007"},
      {WideSPrint(u"%lx %*d", EFI_NOT_FOUND, 3, 7), "800000000000000e   7"},
      {WideSPrint(u"%9s%a%S%c%%", std::u16string(u"a"), "b", std::string("c"), u'd'), "abcd%"},
      {WideSPrint(u"%g", guid), "8a91b1e1-56c7-4adc-abeb-1c2ca1729eff"},
      {WideSPrint(u"%G", guid), "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"},
      {WideSPrint(u"%r %r", EFI_NOT_FOUND, EFI_END_OF_FILE), "EFI_NOT_FOUND Status Code(1F)"},
      {WideSPrint(u"%03q%d%", 1), "q1"},
      {WideSPrint(u"%-5d|% d|%+3x|%-q", 7, 8, 9), "7|8|  9|q"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ToAscii(text), expected);
}

TEST(Format, AHostileFormatReadsOnlyItsArguments) {
  EXPECT_EQ(ToAscii(WideSPrint(u"%s|%s|%d", 0x1234)), "||0");
  EXPECT_LE(WideSPrint(u"%2000000000d", 1).size(), 1024U);
}

TEST(StatusNames, TellTheRangesApart) {
  EXPECT_STREQ(StatusToName(EFI_WARN_BUFFER_TOO_SMALL), "EFI_WARN_BUFFER_TOO_SMALL");
  EXPECT_STREQ(StatusToName(0x2000000000000001), "EFI_WARN_INTERRUPT_SOURCE_QUIESCED");
  EXPECT_STREQ(StatusToName(0xE000000000000002), "EFI_NOT_AVAILABLE_YET");
  EXPECT_STREQ(StatusToName(0xC000000000000001), "EFI_DBE_EOF");
  EXPECT_EQ(StatusToName(kStatusErrorBit), nullptr);
  EXPECT_EQ(StatusToName(5), nullptr);
}

TEST(Strings, DecimalsAreClampedAndStopAtTheFirstOtherCharacter) {
  std::u16string_view rest;
  EXPECT_EQ(WideDecimalToInt(u" \t+12x", &rest), 12);
  EXPECT_TRUE(rest == u"x");
  EXPECT_EQ(WideDecimalToInt(u"99999999999999999999999"), INT32_MAX);
  EXPECT_EQ(WideDecimalToInt(u"-99999999999"), INT32_MIN);
}

}  // namespace
}  // namespace platform
