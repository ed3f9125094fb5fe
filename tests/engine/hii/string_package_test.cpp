#include "engine/hii/string_package.h"

#include "base/byte_writer.h"
#include "gtest/gtest.h"
#include "tests/host_firmware/hii_database.h"
#include "uefi/hii_packages.h"

namespace engine {
namespace {

// A package of every kind of block: ids 1 and 2 plain, 3 with a font, 4 in SCSU, 5 to 6 skipped,
// 7 to 8 a run with a font, a font declaration, 9 a copy of 2, 10 to 265 skipped, 266 last.
Bytes EveryKindOfBlock() {
  constexpr uint32_t kHeaderSize = 52;
  ByteWriter body;
  body.U32(kHeaderSize).U32(kHeaderSize).Zeros(32).U16(1).AsciiString("fr-FR");
  body.U8(EFI_HII_SIBT_STRINGS_UCS2).U16(2).Ucs2String(u"un").Ucs2String(u"deux");
  body.U8(EFI_HII_SIBT_STRING_UCS2_FONT).U8(1).Ucs2String(u"trois");
  body.U8(EFI_HII_SIBT_STRING_SCSU).AsciiString("quatre");
  body.U8(EFI_HII_SIBT_SKIP1).U8(2);
  body.U8(EFI_HII_SIBT_STRINGS_UCS2_FONT).U8(1).U16(2).Ucs2String(u"sept").Ucs2String(u"");
  body.U8(EFI_HII_SIBT_EXT2).U8(EFI_HII_SIBT_FONT).U16(13).U8(1).U16(19).U32(0).U16(0);
  body.U8(EFI_HII_SIBT_DUPLICATE).U16(2);
  body.U8(EFI_HII_SIBT_SKIP2).U16(256);
  body.U8(EFI_HII_SIBT_STRING_UCS2).Ucs2String(u"fin");
  return host::Package(EFI_HII_PACKAGE_STRINGS, body.U8(EFI_HII_SIBT_END).bytes());
}

TEST(StringPackageTest, ReadsEachTextUnderItsId) {
  const auto texts = ReadStringPackage(EveryKindOfBlock());
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->language, "fr-FR");
  const std::map<EFI_STRING_ID, std::u16string> expected = {
      {1, u"un"}, {2, u"deux"}, {3, u"trois"}, {7, u"sept"}, {8, u""}, {9, u"deux"}, {266, u"fin"},
  };
  EXPECT_EQ(texts->texts, expected);
  EXPECT_EQ(ReadStringPackage(EveryKindOfBlock(), "en-US").status(), EFI_NOT_FOUND);
}

TEST(StringPackageTest, ACutPackageGivesOnlyWhatItHoldsWhole) {
  const Bytes whole = EveryKindOfBlock();
  const std::map<EFI_STRING_ID, std::u16string> all = ReadStringPackage(whole)->texts;
  for (size_t size = 0; size < whole.size(); ++size) {
    Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
    if (size >= 3) {  // The header's length follows the cut.
      cut[0] = static_cast<uint8_t>(size);
      cut[1] = static_cast<uint8_t>(size >> 8);
      cut[2] = 0;
    }
    const auto texts = ReadStringPackage(cut);
    if (!texts) continue;
    for (const auto& [id, text] : texts->texts) EXPECT_EQ(all.at(id), text) << size;
  }
  Bytes bad = whole;
  bad[4] = 200;  // A header larger than the package.
  EXPECT_FALSE(ReadStringPackage(bad));
}

}  // namespace
}  // namespace engine
