#include "engine/hii/languages.h"

#include "base/resident.h"
#include "engine/hii/strings.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

constexpr platform::VariableName kPlatformLang{u"PlatformLang", kGlobalVariableGuid};
constexpr platform::VariableName kPlatformLangCodes{u"PlatformLangCodes", kGlobalVariableGuid};
constexpr size_t kMaxLanguageLength = 39;
// Every string package holds the name of its language first.
constexpr EFI_STRING_ID kLanguageName = 1;

struct Languages {
  std::vector<LanguageEntry> list;
  std::string current;
  std::string platform;
};

std::string ReadAsciiVariable(const platform::VariableName& variable) {
  const auto value = platform::ReadVariableAlloc(variable);
  return value ? platform::AsciiField(value->bytes()) : std::string();
}

std::string ReadPlatformLang() {
  const std::string code = ReadAsciiVariable(kPlatformLang);
  return code.empty() ? std::string(kEnglish) : code.substr(0, kMaxLanguageLength);
}

// Takes the first entry off a ';'-separated list.
std::string_view TakeEntry(std::string_view& list) {
  const std::string_view entry = list.substr(0, list.find(';'));
  list.remove_prefix(std::min(entry.size() + 1, list.size()));
  return entry;
}

std::optional<std::string_view> MatchLanguage(std::string_view supported,
                                              std::string_view candidate) {
  if (candidate.empty()) return std::nullopt;
  const size_t dash = candidate.find('-');
  std::optional<std::string_view> related;
  while (!supported.empty()) {
    const std::string_view entry = TakeEntry(supported);
    if (entry.starts_with(candidate)) return entry;
    if (dash != 0 && dash != std::string_view::npos &&
        entry.starts_with(candidate.substr(0, dash))) {
      related = entry;
    }
  }
  return related;
}

}  // namespace

std::vector<LanguageEntry>& LanguageList() {
  std::vector<LanguageEntry>& list = Resident<Languages>().list;
  if (list.empty()) InitLanguageList();
  return list;
}

void InitLanguageList() {
  std::string codes = ReadAsciiVariable(kPlatformLangCodes);
  if (SplitLanguages(codes).empty()) codes = ReadAsciiVariable(kPlatformLang);
  if (SplitLanguages(codes).empty()) codes = kEnglish;

  std::vector<LanguageEntry>& list = Resident<Languages>().list;
  // Strings cannot be deleted, so the names of an earlier list keep their ids for the new one.
  std::vector<EFI_STRING_ID> earlier;
  for (const LanguageEntry& language : list) {
    if (language.name_id != 0 && language.name_id != kNoString) earlier.push_back(language.name_id);
  }
  list.clear();
  for (const std::string_view code : SplitLanguages(codes)) {
    const std::u16string wide_code = platform::ToWide(code);
    list.push_back({std::string(code), wide_code,
                    GetHiiString(OwnStrings(), kLanguageName, code).value_or(wide_code)});
  }
  // Adding a string walks the list, so that has to be whole first.
  const std::string own_languages = GetSupportedLanguages(OwnStrings());
  for (size_t i = 0; i < list.size(); ++i) {
    LanguageEntry& language = list[i];
    if (i >= earlier.size()) {
      language.name_id = AddStringAllLanguages(OwnStrings(), language.display_name);
      continue;
    }
    language.name_id = earlier[i];
    for (const std::string_view tag : SplitLanguages(own_languages)) {
      SetHiiString(OwnStrings(), language.name_id, tag, language.display_name);
    }
  }
}

const std::string& CurrentLanguage() {
  std::string& current = Resident<Languages>().current;
  if (current.empty()) current = ReadPlatformLang();
  return current;
}

void SetCurrentLanguage(std::string_view code) {
  Resident<Languages>().current = std::string(code.substr(0, kMaxLanguageLength));
}

const std::string& GetPlatformLanguage(Refresh refresh) {
  std::string& language = Resident<Languages>().platform;
  if (language.empty() || refresh == Refresh::Yes) language = ReadPlatformLang();
  return language;
}

std::optional<std::string_view> GetBestLanguage(
    std::string_view supported, std::initializer_list<std::string_view> candidates) {
  for (std::string_view candidate : candidates) {
    if (const auto match = MatchLanguage(supported, TakeEntry(candidate))) return match;
  }
  return std::nullopt;
}

std::vector<std::string_view> SplitLanguages(std::string_view list) {
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    if (const std::string_view entry = TakeEntry(list); !entry.empty()) entries.push_back(entry);
  }
  return entries;
}

}  // namespace engine
