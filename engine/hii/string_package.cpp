#include "engine/hii/string_package.h"

#include <cstddef>

#include "base/byte_reader.h"
#include "uefi/hii_packages.h"

namespace engine {
namespace {

// The blocks that name strings in UCS-2, and the ids that they take.
class BlockReader {
 public:
  BlockReader(ByteReader& in, StringPackageTexts& out) : in_(in), out_(out) {}

  // Reads blocks until the end block; fails at the first that cannot be read.
  EFI_STATUS ReadAll() {
    for (;;) {
      const uint8_t type = TRY(in_.U8());
      if (type == EFI_HII_SIBT_END) return EFI_SUCCESS;
      TRY(ReadBlock(type));
    }
  }

 private:
  EFI_STATUS ReadBlock(uint8_t type) {
    switch (type) {
      case EFI_HII_SIBT_STRING_UCS2:
        return ReadUcs2(1);
      case EFI_HII_SIBT_STRING_UCS2_FONT:
        TRY(in_.U8());
        return ReadUcs2(1);
      case EFI_HII_SIBT_STRINGS_UCS2:
        return ReadUcs2(TRY(in_.U16()));
      case EFI_HII_SIBT_STRINGS_UCS2_FONT:
        TRY(in_.U8());
        return ReadUcs2(TRY(in_.U16()));
      case EFI_HII_SIBT_STRING_SCSU:
        return SkipScsu(1);
      case EFI_HII_SIBT_STRING_SCSU_FONT:
        TRY(in_.U8());
        return SkipScsu(1);
      case EFI_HII_SIBT_STRINGS_SCSU:
        return SkipScsu(TRY(in_.U16()));
      case EFI_HII_SIBT_STRINGS_SCSU_FONT:
        TRY(in_.U8());
        return SkipScsu(TRY(in_.U16()));
      case EFI_HII_SIBT_DUPLICATE:
        return ReadDuplicate();
      case EFI_HII_SIBT_SKIP1:
        return Advance(TRY(in_.U8()));
      case EFI_HII_SIBT_SKIP2:
        return Advance(TRY(in_.U16()));
      case EFI_HII_SIBT_EXT1:
        TRY(in_.U8());
        return SkipExtended(TRY(in_.U8()), 3);
      case EFI_HII_SIBT_EXT2:
        TRY(in_.U8());
        return SkipExtended(TRY(in_.U16()), 4);
      case EFI_HII_SIBT_EXT4:
        TRY(in_.U8());
        return SkipExtended(TRY(in_.U32()), 6);
      default:
        return EFI_UNSUPPORTED;
    }
  }

  EFI_STATUS ReadUcs2(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      out_.texts[next_] = TRY(in_.Ucs2String());
      TRY(Advance(1));
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS SkipScsu(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      TRY(in_.AsciiString());
      TRY(Advance(1));
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadDuplicate() {
    const EFI_STRING_ID original = TRY(in_.U16());
    if (const auto found = out_.texts.find(original); found != out_.texts.end()) {
      out_.texts[next_] = found->second;
    }
    return Advance(1);
  }

  // An extended block's length counts its header, of which `read` bytes are behind.
  EFI_STATUS SkipExtended(size_t length, size_t read) {
    if (length < read) return EFI_VOLUME_CORRUPTED;
    return in_.Skip(length - read);
  }

  EFI_STATUS Advance(size_t count) {
    if (next_ + count > 0xFFFF) return EFI_VOLUME_CORRUPTED;
    next_ += count;
    return EFI_SUCCESS;
  }

  ByteReader& in_;
  StringPackageTexts& out_;
  size_t next_ = 1;
};

}  // namespace

Result<StringPackageTexts> ReadStringPackage(ByteSpan package, std::string_view language) {
  ByteReader in(package);
  const auto header = TRY(in.Read<EFI_HII_STRING_PACKAGE_HDR>());
  const uint32_t length = header.Header.Length;
  if (header.Header.Type != EFI_HII_PACKAGE_STRINGS || length > package.size() ||
      header.HdrSize < sizeof(header) || header.HdrSize > length ||
      header.StringInfoOffset < header.HdrSize || header.StringInfoOffset > length) {
    return Error(EFI_VOLUME_CORRUPTED);
  }
  ByteReader tag(package.subspan(offsetof(EFI_HII_STRING_PACKAGE_HDR, Language),
                                 header.HdrSize - offsetof(EFI_HII_STRING_PACKAGE_HDR, Language)));
  StringPackageTexts texts{.language = TRY(tag.AsciiString())};
  if (!language.empty() && texts.language != language) return Error(EFI_NOT_FOUND);
  ByteReader blocks(package.subspan(header.StringInfoOffset, length - header.StringInfoOffset));
  // What was read before a block that could not be, stands.
  static_cast<void>(BlockReader(blocks, texts).ReadAll());
  return texts;
}

}  // namespace engine
