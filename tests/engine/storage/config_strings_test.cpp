/*
 * Checks the text form of HII configuration: the hex conversions, then writing blocks into a
 * buffer, then the protocol that routes such strings to UEFI variables. The last part runs on the
 * values fixture, whose driver supplies the device path that the header must carry.
 */
#include "engine/storage/config_strings.h"

#include "engine/storage/variable_config_access.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

TEST(ConfigStringsTest, EachHexFormHasItsOwnByteOrderAndCase) {
  // Digits end at the ampersand. Read as a number, 1a234 is stored low byte first; read as bytes,
  // it is 1A, 23 and a lone 4. The wide form takes four digits a character and drops an incomplete
  // rest.
  EXPECT_EQ(HexTextToBuffer(u"1a234&x"), (Bytes{0x34, 0xA2, 0x01}));
  EXPECT_EQ(HexTextToBytes(u"1a234&x"), (Bytes{0x1A, 0x23, 0x04}));
  EXPECT_EQ(HexTextToWideString(u"004a006B00"), u"Jk");
  EXPECT_EQ(ValueToHexText(Bytes{0x34, 0xA2}), u"A234");
  EXPECT_EQ(ValueToHexText(tests::Wide(u"Jk", 10)), u"004A006B");
  // The GUID is written in memory order, so 0A0B0C0D starts with 0d.
  EXPECT_EQ(
      BuildConfigHeader(Guid{"0A0B0C0D-0102-0304-0506-0708090A0B0C"}, u"Jk", Bytes{0x7F, 0xFF}),
      u"GUID=0d0c0b0a0201040305060708090a0b0c&NAME=004a006b&PATH=7fff");
}

TEST(ConfigStringsTest, BlocksLandAtTheirOffsetsOrNotAtAll) {
  const Bytes untouched(4, 0xEE);
  // Values are numbers: 0102 at offset 2 stores 2, then 1, and a value of 1 with a width of 3 is
  // filled up with zeros. A second GUID ends the part that counts. In the third case the first
  // block would fit, but 3 + 2 exceeds the four bytes, so neither is written. An offset of all
  // ones plus 2 would wrap to 1 in 64 bits.
  const struct {
    std::u16string_view config;
    Bytes store;
  } cases[] = {
      {u"OFFSET=2&WIDTH=2&VALUE=0102&OFFSET=0&WIDTH=1&VALUE=3", {3, 0xEE, 2, 1}},
      {u"GUID=0&NAME=0&PATH=0&OFFSET=0&WIDTH=3&VALUE=1&GUID=0&ALTCFG=0&OFFSET=3&WIDTH=1&VALUE=9",
       {1, 0, 0, 0xEE}},
      {u"OFFSET=0&WIDTH=1&VALUE=1&OFFSET=3&WIDTH=2&VALUE=0102", untouched},
      {u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=0102", untouched},
      {u"OFFSET=0&WIDTH=7fffffff&VALUE=01", untouched},
      {u"OFFSET=0&WIDTH=1&VALUE=x1", untouched},
      {u"OFFSET=0&WIDTH=1", untouched},
  };
  for (const auto& c : cases) {
    Bytes store = untouched;
    EXPECT_EQ(IsError(SetVarstoreFromConfig(store, c.config)), c.store == untouched);
    EXPECT_EQ(store, c.store) << "case " << &c - cases;
  }
}

class VariableConfigAccessTest : public tests::ValuesTest {
 protected:
  static constexpr platform::VariableName kVariable{u"Fresh", tests::sample::kFormSetGuid};

  EFI_STATUS Route(const std::u16string& config) {
    return VARIABLE_CONFIG_ACCESS.RouteConfig(nullptr, config.c_str(), &progress);
  }

  std::u16string header =
      BuildConfigHeader(kVariable.vendor, kVariable.name, driver.path().bytes());
  const char16_t* progress = nullptr;
};

TEST_F(VariableConfigAccessTest, CreatesChangesAndReadsAVariable) {
  // Creates the variable without setting its first byte; the next call must keep these two while
  // it fills that in.
  ASSERT_EQ(Route(header + u"&OFFSET=1&WIDTH=2&VALUE=0302"), EFI_SUCCESS);
  ASSERT_EQ(Route(header + u"&OFFSET=0&WIDTH=1&VALUE=01"), EFI_SUCCESS);
  EXPECT_EQ(Stored(kVariable), (Bytes{1, 2, 3}));
  EXPECT_EQ(firmware.variables().Find(kVariable)->attributes, platform::kStoredVariable);

  // A request without blocks returns the whole variable, most significant byte first.
  for (const auto& [blocks, value] : {std::pair{u"", u"030201"}, {u"&OFFSET=2&WIDTH=1", u"03"}}) {
    const std::u16string request = header + blocks;
    char16_t* results = nullptr;
    ASSERT_EQ(VARIABLE_CONFIG_ACCESS.ExtractConfig(nullptr, request.c_str(), &progress, &results),
              EFI_SUCCESS);
    const PoolPtr<char16_t> owner(results);
    EXPECT_EQ(FindConfigElement(results, u"VALUE="), value);
    EXPECT_EQ(progress, request.c_str() + request.size());
  }
}

TEST_F(VariableConfigAccessTest, ReportsWhatItCouldNotDo) {
  const std::u16string block = u"&OFFSET=0&WIDTH=1&VALUE=01";
  // Same GUID and name, but a device path that is not the driver's.
  EXPECT_EQ(Route(BuildConfigHeader(kVariable.vendor, kVariable.name, Bytes{9, 1}) + block),
            EFI_NOT_FOUND);
  firmware.calls().Fail(host::Call::SetVariable, EFI_WRITE_PROTECTED);
  EXPECT_EQ(Route(header + block), EFI_WRITE_PROTECTED);

  char16_t* results = nullptr;
  EXPECT_EQ(VARIABLE_CONFIG_ACCESS.ExtractConfig(nullptr, u"GUID=12&NAME=", &progress, &results),
            EFI_INVALID_PARAMETER);
  // Progress points at the value that could not be read, behind its GUID= label.
  EXPECT_EQ(std::u16string(progress), u"12&NAME=");
}

}  // namespace
}  // namespace engine
