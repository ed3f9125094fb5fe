/*
 * Keeps the strings of a package list as one table per language and offers them through the HII
 * string protocol. Parse turns a binary string package into a table, and ToPackage writes a table
 * back as a package. The protocol methods find the list in the firmware's HiiDatabase by its
 * handle and work on its tables in place, so they hold no strings of their own. NewString moves
 * all tables of a list to the same last id.
 */
#include "tests/host_firmware/hii_strings.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "platform/text/strings.h"
#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr size_t kLanguageOffset = offsetof(EFI_HII_STRING_PACKAGE_HDR, Language);
constexpr EFI_STRING_ID kLanguageNameId = 1;

// The string block types differ in three bits.
constexpr uint8_t kHasFont = 1;
constexpr uint8_t kHasCount = 2;
constexpr uint8_t kIsUcs2 = 4;

// Without a semicolon find returns npos and substr keeps the whole text, so "en-US;fr-FR" and
// "en-US" both give "en-US".
std::string_view FirstTag(std::string_view languages) {
  return languages.substr(0, languages.find(';'));
}

// After the type byte come the optional font id, the optional count and the texts, in this order.
// Type 0x16 has bits 4 and 2 set, so it carries a count and UCS-2 texts but no font id. Each text
// takes the next id.
EFI_STATUS ReadStrings(ByteReader& in, uint8_t type, StringTable& table) {
  if ((type & kHasFont) != 0) TRY(in.Skip(1));
  const uint16_t count = (type & kHasCount) != 0 ? TRY(in.U16()) : 1;
  for (uint16_t i = 0; i < count; ++i) {
    std::u16string& text = table.texts[++table.last_id];
    if ((type & kIsUcs2) != 0) {
      text = TRY(in.Ucs2String());
    } else {
      text = platform::ToWide(TRY(in.AsciiString()));
    }
  }
  return EFI_SUCCESS;
}

// The length counts from the type byte, which the caller has already read. With that byte at
// offset 40 and a one-byte length of 9 at offset 42, the next block is at 49. A length that ends
// inside the fields just read is refused, since seeking back could make Parse loop forever.
template <class Length>
EFI_STATUS SkipExtension(ByteReader& in) {
  const size_t start = in.position() - 1;
  TRY(in.Skip(1));
  const size_t end = start + TRY(in.Read<Length>());
  return end < in.position() ? EFI_INVALID_PARAMETER : in.Seek(end);
}

EFI_STATUS ReadBlock(ByteReader& in, uint8_t type, StringTable& table) {
  switch (type) {
    case EFI_HII_SIBT_SKIP1:
      table.last_id += TRY(in.U8());
      return EFI_SUCCESS;
    case EFI_HII_SIBT_SKIP2:
      table.last_id += TRY(in.U16());
      return EFI_SUCCESS;
    // The original must come earlier in the package. Inserting into a std::map leaves the iterator
    // to it valid.
    case EFI_HII_SIBT_DUPLICATE: {
      const auto original = table.texts.find(TRY(in.U16()));
      if (original == table.texts.end()) return EFI_INVALID_PARAMETER;
      table.texts[++table.last_id] = original->second;
      return EFI_SUCCESS;
    }
    case EFI_HII_SIBT_EXT1:
      return SkipExtension<uint8_t>(in);
    case EFI_HII_SIBT_EXT2:
      return SkipExtension<uint16_t>(in);
    case EFI_HII_SIBT_EXT4:
      return SkipExtension<uint32_t>(in);
    default:
      if (type < EFI_HII_SIBT_STRING_SCSU || type > EFI_HII_SIBT_STRINGS_UCS2_FONT)
        return EFI_INVALID_PARAMETER;
      return ReadStrings(in, type, table);
  }
}

EFI_STATUS CopyOutAscii(std::string_view text, size_t* size, char* buffer) {
  return CopyOut(ByteWriter().AsciiString(text).bytes(), size, buffer);
}

}  // namespace

Result<StringTable> StringTable::Parse(ByteSpan package) {
  ByteReader in(package);
  StringTable table;
  const auto header = TRY(in.Peek<EFI_HII_STRING_PACKAGE_HDR>());
  // The language has no fixed length, so it is read from its own offset, and the blocks are found
  // through StringInfoOffset.
  TRY(in.Seek(kLanguageOffset));
  table.languages = TRY(in.AsciiString());
  TRY(in.Seek(header.StringInfoOffset));
  for (;;) {
    const uint8_t type = TRY(in.U8());
    if (type == EFI_HII_SIBT_END) return table;
    TRY(ReadBlock(in, type, table));
  }
}

// Writes every text as a UCS-2 block, whatever block it was parsed from, and gaps between ids as
// skips. Ids 1, 2 and 5 with last_id 7 become two strings, a skip of 2, a string, a skip of 2 and
// the end marker.
Bytes StringTable::ToPackage() const {
  // Counts the package header too, though `out` starts behind it. Both fields get this value
  // because the blocks follow the language directly.
  const auto header_size = static_cast<uint32_t>(kLanguageOffset + languages.size() + 1);
  ByteWriter out;
  out.U32(header_size).U32(header_size).Zeros(sizeof(EFI_HII_STRING_PACKAGE_HDR::LanguageWindow));
  out.U16(kLanguageNameId).AsciiString(languages);
  EFI_STRING_ID written = 0;
  const auto skip_to = [&](EFI_STRING_ID id) {
    if (id > written) out.U8(EFI_HII_SIBT_SKIP2).U16(id - written);
  };
  for (const auto& [id, text] : texts) {
    skip_to(id - 1);
    out.U8(EFI_HII_SIBT_STRING_UCS2).Ucs2String(text);
    written = id;
  }
  // Keeps trailing ids without text; otherwise a reparsed table would have a lower last_id.
  skip_to(last_id);
  return Package(EFI_HII_PACKAGE_STRINGS, out.U8(EFI_HII_SIBT_END).bytes());
}

bool StringTable::IsIn(std::string_view language) const {
  const std::string_view own = FirstTag(languages);
  const std::string_view wanted = FirstTag(language);
  return std::equal(own.begin(), own.end(), wanted.begin(), wanted.end(),
                    [](char a, char b) { return platform::ToLower(a) == platform::ToLower(b); });
}

Bytes StringPackage(const std::string& language,
                    const std::map<EFI_STRING_ID, std::u16string>& texts) {
  return StringTable{language, texts, texts.empty() ? EFI_STRING_ID{} : texts.rbegin()->first}
      .ToPackage();
}

HiiStrings::HiiStrings(Firmware& firmware) : firmware_(firmware) {
  protocol_.NewString = Operation<Call::NewString, &HiiStrings::NewString>;
  protocol_.GetString = Operation<Call::GetString, &HiiStrings::GetString>;
  protocol_.SetString = Operation<Call::SetString, &HiiStrings::SetString>;
  protocol_.GetLanguages = Operation<Call::GetLanguages, &HiiStrings::GetLanguages>;
  protocol_.GetSecondaryLanguages =
      Operation<Call::GetSecondaryLanguages, &HiiStrings::GetSecondaryLanguages>;
  firmware.handles().Install(protocol_.get());
}

EFI_STATUS HiiStrings::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                                 const char16_t* language_name, const char16_t* text,
                                 const EFI_FONT_INFO*) {
  if (handle == nullptr || id == nullptr || language == nullptr || text == nullptr)
    return EFI_INVALID_PARAMETER;
  HiiDatabase::List* list = firmware_.hii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // A new language starts with only its name, and the loop below raises it to the common id. With
  // "en-US" at 9, adding "de-DE" gives id 10 in both, and 2 to 9 have no text in the new table.
  if (list->StringsIn(language) == nullptr) {
    list->strings.push_back(
        {language, {{kLanguageNameId, language_name ? language_name : u""}}, kLanguageNameId});
  }
  EFI_STRING_ID last_id = 0;
  for (const StringTable& table : list->strings) last_id = std::max(last_id, table.last_id);
  // One more would wrap round to 0, which GetString and SetString refuse as an id.
  if (last_id == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  // The id is taken in every language; in the others its text is empty.
  *id = last_id + 1;
  for (StringTable& table : list->strings) {
    table.last_id = *id;
    table.texts[*id] = table.IsIn(language) ? text : u"";
  }
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 char16_t* text, size_t* size, EFI_FONT_INFO** font) {
  // A null buffer is accepted only with a size of 0.
  if (handle == nullptr || id == 0 || language == nullptr || size == nullptr ||
      (text == nullptr && *size != 0))
    return EFI_INVALID_PARAMETER;
  HiiDatabase::List* list = firmware_.hii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  if (font != nullptr) *font = nullptr;
  if (const auto found = firmware_.hii().String(handle, id, language))
    return CopyOut(TerminatedBytes(*found), size, text);
  // Tells an id that has a text in some table from one that has none anywhere.
  for (const StringTable& table : list->strings) {
    if (table.texts.contains(id)) return EFI_INVALID_LANGUAGE;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS HiiStrings::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                                 const char16_t* text, const EFI_FONT_INFO*) {
  if (handle == nullptr || id == 0 || language == nullptr || text == nullptr)
    return EFI_INVALID_PARAMETER;
  HiiDatabase::List* list = firmware_.hii().Find(handle);
  StringTable* table = list ? list->StringsIn(language) : nullptr;
  // Compares with last_id and does not ask for an existing text, so a skipped id can be given one.
  if (table == nullptr || id > table->last_id) return EFI_NOT_FOUND;
  table->texts[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) {
  if (handle == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const HiiDatabase::List* list = firmware_.hii().Find(handle);
  if (list == nullptr || list->strings.empty()) return EFI_NOT_FOUND;
  std::string all;
  for (const StringTable& table : list->strings) all += (all.empty() ? "" : ";") + table.languages;
  return CopyOutAscii(all, size, languages);
}

EFI_STATUS HiiStrings::GetSecondaryLanguages(EFI_HII_HANDLE handle, const char* primary,
                                             char* languages, size_t* size) {
  if (handle == nullptr || primary == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  HiiDatabase::List* list = firmware_.hii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  const StringTable* table = list->StringsIn(primary);
  // npos stands for a missing table as well as for one with a single tag. For "en-US;fr-FR;de-DE"
  // the answer is "fr-FR;de-DE".
  const size_t separator = table ? table->languages.find(';') : std::string::npos;
  if (separator == std::string::npos) return EFI_INVALID_LANGUAGE;
  return CopyOutAscii(table->languages.substr(separator + 1), size, languages);
}

}  // namespace host
