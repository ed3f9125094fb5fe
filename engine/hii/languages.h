#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uefi/types.h"

namespace engine {

inline constexpr std::string_view kEnglish = "en-US";

struct LanguageEntry {
  std::string code;
  std::u16string wide_code;
  // The language's name in that language, and the id of that text among the driver's strings.
  std::u16string display_name;
  EFI_STRING_ID name_id = 0;
};

// The platform's languages in the order of PlatformLangCodes. Built on first use; never empty.
std::vector<LanguageEntry>& LanguageList();

// Builds the list anew from PlatformLangCodes, else from PlatformLang, else with English alone.
void InitLanguageList();

// The language in which GetHiiString answers. It starts as PlatformLang (English without one) and
// afterwards changes only through SetCurrentLanguage.
const std::string& CurrentLanguage();
// An empty `code` makes the next use read PlatformLang again.
void SetCurrentLanguage(std::string_view code);

enum class Refresh : bool { No, Yes };

// PlatformLang as it was last read; English when it cannot be read.
const std::string& GetPlatformLanguage(Refresh refresh = Refresh::No);

// The entry of the ';'-separated `supported` list that suits the earliest candidate: "fr" finds
// "fr-FR", and "en-US" finds "en-GB" when it is not listed itself.
std::optional<std::string_view> GetBestLanguage(std::string_view supported,
                                                std::initializer_list<std::string_view> candidates);

// The non-empty entries of a ';'-separated list.
std::vector<std::string_view> SplitLanguages(std::string_view list);

}  // namespace engine
