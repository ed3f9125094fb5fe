#pragma once

#include <map>
#include <string>

#include "base/bytes.h"
#include "base/result.h"
#include "tests/host_firmware/calls.h"
#include "uefi/hii_string.h"

namespace host {

class Firmware;

// The strings of one package list in one language.
struct StringTable {
  static Result<StringTable> Parse(ByteSpan package);
  Bytes ToPackage() const;
  // Whether `language` is the first tag of `languages`.
  bool IsIn(std::string_view language) const;

  std::string languages;
  std::map<EFI_STRING_ID, std::u16string> texts;
  EFI_STRING_ID last_id = 0;  // Skipped ids count.
};

// A string package, for HiiDatabase::Add.
Bytes StringPackage(const std::string& language,
                    const std::map<EFI_STRING_ID, std::u16string>& texts);

// EFI_HII_STRING_PROTOCOL over the database's string tables.
class HiiStrings {
 public:
  explicit HiiStrings(Firmware& firmware);

 private:
  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                       const char16_t* language_name, const char16_t* text,
                       const EFI_FONT_INFO* font);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                       char16_t* text, size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                       const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size);
  EFI_STATUS GetSecondaryLanguages(EFI_HII_HANDLE handle, const char* primary, char* languages,
                                   size_t* size);

  Firmware& firmware_;
  Interface<EFI_HII_STRING_PROTOCOL, HiiStrings> protocol_{this};
};

}  // namespace host
