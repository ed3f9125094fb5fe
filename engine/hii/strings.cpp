#include "engine/hii/strings.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "base/bytes.h"
#include "base/resident.h"
#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "engine/hii/string_cache.h"
#include "engine/state.h"
#include "uefi/hii_string.h"

namespace engine {
namespace {

// A tag under which some drivers file the strings that have no translation.
constexpr std::string_view kDefaultLanguageTag = "DEFAULT_LANGUAGE_CODE";
constexpr size_t kMaxTextBytes = size_t{1} << 20;

struct InternedString {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID id;
  std::u16string text;
};

// Texts that setup interns into other drivers' package lists: the titles of links to their forms,
// the names of boot options. Only setup reads their ids, so it gives them ids that the list has no
// string for, from the top of the range down, and answers for them in every language. Writing
// them into a large list would make the database copy a whole language's package for each text
// and language, many times what drawing the page costs.
struct HeldTexts {
  std::map<std::pair<EFI_HII_HANDLE, EFI_STRING_ID>, std::u16string> by_id;
  std::map<std::pair<EFI_HII_HANDLE, std::u16string>, EFI_STRING_ID> by_text;
  // The next id to try in each list.
  std::map<EFI_HII_HANDLE, EFI_STRING_ID> next;
};

constexpr EFI_STRING_ID kFirstHeldId = 0xFFFE;
// Ids that a list would reach only with more strings than any has.
constexpr EFI_STRING_ID kLastHeldId = 0x8000;
// A list whose ids so high are taken is written as before.
constexpr int kHeldIdTries = 8;
constexpr size_t kMaxHeldTexts = 4096;

HeldTexts& Held() { return Resident<HeldTexts>(); }

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) {
  return handle == OwnStrings() ? State().hii_handle : handle;
}

// The driver's own package list changes only through the writer below, so its texts are kept
// here as they are first read or written: the database walks a whole language to find one.
class OwnTexts {
 public:
  OwnTexts() = default;
  explicit OwnTexts(EFI_HII_HANDLE handle) : handle_(handle) {}

  // Null for another package list, or while the driver has none.
  static OwnTexts* For(EFI_HII_HANDLE resolved) {
    if (resolved == nullptr || resolved != State().hii_handle) return nullptr;
    OwnTexts& texts = Resident<OwnTexts>();
    if (texts.handle_ != resolved) texts = OwnTexts(resolved);
    return &texts;
  }

  const std::u16string* Find(EFI_STRING_ID id, std::string_view language) const {
    const auto found = texts_.find({id, std::string(language)});
    return found != texts_.end() ? &found->second : nullptr;
  }
  void Keep(EFI_STRING_ID id, std::string_view language, std::u16string_view text) {
    texts_.insert_or_assign({id, std::string(language)}, std::u16string(text));
  }

 private:
  EFI_HII_HANDLE handle_ = nullptr;
  std::map<std::pair<EFI_STRING_ID, std::string>, std::u16string> texts_;
};

// Runs `read(buffer, &size)`. Most texts fit the first buffer, which saves the usual size probe.
template <typename Char, typename Read>
Result<std::basic_string<Char>> ReadText(Read read) {
  std::array<Char, 160> small{};
  size_t size = sizeof(small) - sizeof(Char);
  const EFI_STATUS status = read(small.data(), &size);
  if (!IsError(status)) return std::basic_string<Char>(small.data());
  if (status != EFI_BUFFER_TOO_SMALL) return Error(status);
  if (size > kMaxTextBytes) return Error(EFI_OUT_OF_RESOURCES);

  std::basic_string<Char> text(size / sizeof(Char) + 1, Char{});
  TRY(read(text.data(), &size));
  text.resize(std::char_traits<Char>::length(text.c_str()));
  return text;
}

// Whether a text that is not remembered counts towards reading its whole list, and whether the
// texts that setup holds for other lists answer: Stored asks only what the list itself holds.
enum class Lookup { CountsTowardsList, Single, Stored };

Result<std::u16string> GetStringExactly(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                        std::string_view language,
                                        Lookup lookup = Lookup::CountsTowardsList) {
  const EFI_HII_HANDLE list = Resolve(handle);
  OwnTexts* own = OwnTexts::For(list);
  if (own != nullptr) {
    if (const std::u16string* known = own->Find(id, language)) return *known;
  }
  if (lookup != Lookup::Stored) {
    const auto& held = Held().by_id;
    if (const auto found = held.find({list, id}); found != held.end()) return found->second;
  }
  if (auto known = string_cache::Find(list, id, language)) return *std::move(known);
  if (lookup == Lookup::CountsTowardsList) {
    string_cache::ReadWhole(list, language);
    if (auto known = string_cache::Find(list, id, language)) return *std::move(known);
  }
  const HiiProtocols hii = TRY(LocateHiiProtocols());
  const std::string tag(language);
  auto text = ReadText<char16_t>([&](char16_t* buffer, size_t* size) {
    return hii.string->GetString(hii.string, tag.c_str(), list, id, buffer, size, nullptr);
  });
  string_cache::Remember(list, id, language, text);
  if (text && own != nullptr) own->Keep(id, language, *text);
  return text;
}

Result<std::u16string> GetStringAnyLanguage(std::string_view languages, EFI_HII_HANDLE handle,
                                            EFI_STRING_ID id) {
  for (const std::string_view language : SplitLanguages(languages)) {
    auto text = GetStringExactly(handle, id, language);
    if (text.status() != EFI_INVALID_LANGUAGE) return text;
  }
  return Error(EFI_INVALID_LANGUAGE);
}

// The RFC 4646 look-up: the tag itself, then ever shorter prefixes of it that end before a '-'.
std::optional<std::string_view> LookUpLanguage(std::string_view supported, std::string_view tag) {
  const std::vector<std::string_view> entries = SplitLanguages(supported);
  while (!tag.empty()) {
    for (const std::string_view entry : entries) {
      if (entry.starts_with(tag)) return entry;
    }
    const size_t dash = tag.rfind('-');
    tag = tag.substr(0, dash == std::string_view::npos ? 0 : dash);
  }
  return std::nullopt;
}

// Writes one text into a package list, in any of the languages that the list has.
class StringWriter {
 public:
  StringWriter(EFI_HII_HANDLE handle, std::u16string_view text)
      : handle_(Resolve(handle)), supported_(GetSupportedLanguages(handle)), text_(text) {}

  const std::string& supported() const { return supported_; }
  bool Supports(std::string_view language) const {
    return LookUpLanguage(supported_, language).has_value();
  }

  EFI_STRING_ID Write(EFI_STRING_ID id, std::string_view language) const {
    const auto hii = LocateHiiProtocols();
    const auto best = LookUpLanguage(supported_, language);
    if (!hii || !best) return kNoString;
    const std::string tag(*best);
    // Setting a string makes the database copy the language's whole package, and an id often
    // holds the text already (a name written again, a blank blanked again): reading is cheap.
    // Setup writes into another driver's list in every language it has, so this look-up must not
    // make the cache export that list for each of them.
    if (id != kNewString) {
      const auto held = GetStringExactly(handle_, id, tag, Lookup::Single);
      if (held && *held == text_) return id;
    }
    const auto* strings = hii->string;
    const EFI_STATUS status =
        id == kNewString
            ? strings->NewString(strings, handle_, &id, tag.c_str(), nullptr, text_.c_str(),
                                 nullptr)
            : strings->SetString(strings, handle_, id, tag.c_str(), text_.c_str(), nullptr);
    if (IsError(status)) return kNoString;
    ForgetHiiString(handle_, id);
    if (OwnTexts* own = OwnTexts::For(handle_)) own->Keep(id, tag, text_);
    return id;
  }

 private:
  EFI_HII_HANDLE handle_;
  std::string supported_;
  std::u16string text_;
};

// The platform languages that the package list has, or else the list's own, in which it is shown.
std::vector<std::string_view> LanguagesToWrite(const StringWriter& writer) {
  std::vector<std::string_view> languages;
  for (const LanguageEntry& language : LanguageList()) {
    if (writer.Supports(language.code)) languages.push_back(language.code);
  }
  return languages.empty() ? SplitLanguages(writer.supported()) : languages;
}

}  // namespace

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language) {
  if (id == kNewString || Resolve(handle) == nullptr) return std::nullopt;
  auto text = GetStringInLanguage(handle, id, language.empty() ? CurrentLanguage() : language);
  if (!text) text = GetStringExactly(handle, id, kDefaultLanguageTag);
  if (!text) text = GetStringExactly(handle, id, kEnglish);
  if (!text) return std::nullopt;
  return *std::move(text);
}

std::u16string GetEngineString(StringId id) {
  return GetHiiString(OwnStrings(), Raw(id)).value_or(u"");
}

Result<std::u16string> GetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language) {
  const std::string supported = GetSupportedLanguages(handle);
  const auto best =
      GetBestLanguage(supported, {language, GetPlatformLanguage(), kEnglish, supported});
  if (!best) return Error(EFI_NOT_FOUND);
  auto text = GetStringExactly(handle, id, *best);
  if (text.status() != EFI_INVALID_LANGUAGE) return text;
  return GetStringAnyLanguage(supported, handle, id);
}

Result<std::u16string> GetStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetStringInLanguage(handle, id, GetPlatformLanguage(Refresh::Yes));
}

EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                           std::u16string_view text) {
  return StringWriter(handle, text).Write(id, language);
}

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
  const StringWriter writer(handle, text);
  const std::vector<std::string_view> languages = LanguagesToWrite(writer);
  if (languages.empty()) return kNoString;
  const EFI_STRING_ID first = writer.Write(kNewString, languages.front());
  if (first == kNoString) return kNoString;

  // A language that refuses the id proposes one of its own, which then goes round again.
  EFI_STRING_ID id = first;
  size_t creator = 0;
  for (size_t round = 0; round < languages.size(); ++round) {
    size_t i = 0;
    while (i < languages.size() && (i == creator || writer.Write(id, languages[i]) == id)) ++i;
    if (i == languages.size()) return id;
    id = writer.Write(kNewString, languages[i]);
    if (id == kNoString) break;
    creator = i;
  }
  return first;
}

namespace {

// Whether the list has no string with the id, in the first of its languages.
bool IsFreeIn(EFI_HII_HANDLE list, EFI_STRING_ID id) {
  const std::string supported = GetSupportedLanguages(list);
  const std::vector<std::string_view> languages = SplitLanguages(supported);
  if (languages.empty()) return false;
  return GetStringExactly(list, id, languages.front(), Lookup::Stored).status() == EFI_NOT_FOUND;
}

std::optional<EFI_STRING_ID> HoldText(EFI_HII_HANDLE list, std::u16string_view text) {
  HeldTexts& held = Held();
  if (const auto found = held.by_text.find({list, std::u16string(text)});
      found != held.by_text.end()) {
    return found->second;
  }
  if (held.by_id.size() >= kMaxHeldTexts) return std::nullopt;
  EFI_STRING_ID& next = held.next.try_emplace(list, kFirstHeldId).first->second;
  for (int tries = 0; tries < kHeldIdTries && next >= kLastHeldId; ++tries) {
    const EFI_STRING_ID id = next--;
    if (!IsFreeIn(list, id)) continue;
    held.by_id.emplace(std::pair(list, id), text);
    held.by_text.emplace(std::pair(list, std::u16string(text)), id);
    return id;
  }
  return std::nullopt;
}

}  // namespace

EFI_STRING_ID InternString(EFI_HII_HANDLE handle, std::u16string_view text) {
  const EFI_HII_HANDLE list = Resolve(handle);
  if (list != nullptr && list != State().hii_handle) {
    if (const auto id = HoldText(list, text)) return *id;
  }
  std::vector<InternedString>& known = Resident<std::vector<InternedString>>();
  const auto found = std::find_if(known.begin(), known.end(), [&](const InternedString& string) {
    return string.handle == handle && string.text == text;
  });
  if (found != known.end()) {
    // The list's driver may have replaced its strings since.
    if (GetHiiString(handle, found->id) == text) return found->id;
    known.erase(found);
  }
  const EFI_STRING_ID id = AddStringAllLanguages(handle, text);
  if (id != kNoString) known.push_back({handle, id, std::u16string(text)});
  return id;
}

void CheckHeldTexts(EFI_HII_HANDLE handle) {
  HeldTexts& held = Held();
  for (auto entry = held.by_id.lower_bound({handle, 0});
       entry != held.by_id.end() && entry->first.first == handle;) {
    if (IsFreeIn(handle, entry->first.second)) {
      ++entry;
      continue;
    }
    held.by_text.erase({handle, entry->second});
    entry = held.by_id.erase(entry);
  }
}

void ForgetOwnTexts() { Resident<OwnTexts>() = {}; }

std::string GetSupportedLanguages(EFI_HII_HANDLE handle) {
  const EFI_HII_HANDLE list = Resolve(handle);
  if (auto known = string_cache::FindLanguages(list)) return *std::move(known);
  const auto hii = LocateHiiProtocols();
  if (!hii) return {};
  const auto read = [&](char* languages, size_t* size) {
    return hii->string->GetLanguages(hii->string, list, languages, size);
  };
  auto languages = ReadText<char>(read);
  if (languages) string_cache::RememberLanguages(list, *languages);
  return std::move(languages).value_or({});
}

}  // namespace engine
