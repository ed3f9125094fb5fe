#include "engine/hii/string_cache.h"

#include <map>
#include <memory>
#include <tuple>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "base/resident.h"
#include "engine/hii/protocols.h"
#include "engine/hii/string_package.h"
#include "uefi/hii_database.h"
#include "uefi/hii_packages.h"

namespace engine {
namespace {

// Texts come from other drivers' packages: past this many characters all is forgotten, and
// texts longer than a line or two of help are read each time.
constexpr size_t kMaxCachedCharacters = 256 * 1024;
constexpr size_t kMaxCachedText = 4096;
// A package list larger than this is not read whole.
constexpr size_t kMaxListBytes = 4 * 1024 * 1024;
// Exporting a list costs about as much as this many look-ups, so a list is read whole only once
// it has been asked for more texts than that.
constexpr int kLookUpsBeforeReadingWhole = 16;

using Key = std::tuple<EFI_HII_HANDLE, EFI_STRING_ID, std::string>;

struct Cache {
  std::map<Key, Result<std::u16string>> texts;
  std::map<EFI_HII_HANDLE, std::string> languages;
  // The texts asked of each list and language that it did not have, until it is read whole.
  std::map<std::pair<EFI_HII_HANDLE, std::string>, int> misses;
  size_t characters = 0;
};

struct Active {
  std::unique_ptr<Cache> cache;
};

Cache* ActiveCache() { return Resident<Active>().cache.get(); }

// Only the answers that the same question will get again: a missing string or language.
bool IsLasting(const Result<std::u16string>& text) {
  return text ? text->size() <= kMaxCachedText
              : text.status() == EFI_NOT_FOUND || text.status() == EFI_INVALID_LANGUAGE;
}

void MakeRoom(Cache& cache, size_t characters) {
  if (cache.characters + characters <= kMaxCachedCharacters) return;
  cache = {};
}

Result<PoolBuffer> ExportList(EFI_HII_HANDLE handle) {
  const auto* database = TRY(LocateHiiProtocols()).database;
  size_t size = 0;
  const EFI_STATUS probe = database->ExportPackageLists(database, handle, &size, nullptr);
  if (probe != EFI_BUFFER_TOO_SMALL) return Error(IsError(probe) ? probe : EFI_NOT_FOUND);
  if (size > kMaxListBytes) return Error(EFI_OUT_OF_RESOURCES);
  PoolBuffer list = TRY(PoolBuffer::Allocate(size));
  TRY(database->ExportPackageLists(database, handle, &size,
                                   reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data())));
  return list;
}

// The texts of the one string package of the list in `language`.
Result<StringPackageTexts> ReadTextsOf(ByteSpan list, std::string_view language) {
  ByteReader in(list);
  const auto header = TRY(in.Read<EFI_HII_PACKAGE_LIST_HEADER>());
  if (header.PackageLength > list.size()) return Error(EFI_VOLUME_CORRUPTED);
  in = ByteReader(list.first(header.PackageLength));
  TRY(in.Skip(sizeof(header)));
  std::optional<StringPackageTexts> found;
  while (!in.AtEnd()) {
    const auto package = TRY(in.Peek<EFI_HII_PACKAGE_HEADER>());
    if (package.Type == EFI_HII_PACKAGE_END) break;
    if (package.Length < sizeof(package)) return Error(EFI_VOLUME_CORRUPTED);
    const ByteSpan bytes = TRY(in.Bytes(package.Length));
    if (package.Type != EFI_HII_PACKAGE_STRINGS) continue;
    auto texts = ReadStringPackage(bytes, language);
    if (!texts) continue;
    // Which of two packages of one language answers is the platform's affair.
    if (found) return Error(EFI_NOT_FOUND);
    found = *std::move(texts);
  }
  if (!found) return Error(EFI_NOT_FOUND);
  return *std::move(found);
}

}  // namespace

HiiStringCache::HiiStringCache() : owner_(ActiveCache() == nullptr) {
  if (owner_) Resident<Active>().cache = std::make_unique<Cache>();
}

HiiStringCache::~HiiStringCache() {
  if (owner_) Resident<Active>().cache.reset();
}

void ForgetHiiStrings() {
  if (Cache* cache = ActiveCache()) *cache = {};
}

void ForgetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  Cache* cache = ActiveCache();
  if (cache == nullptr) return;
  auto& texts = cache->texts;
  const auto first = texts.lower_bound(Key(handle, id, std::string()));
  auto last = first;
  while (last != texts.end() && std::get<0>(last->first) == handle &&
         std::get<1>(last->first) == id) {
    cache->characters -=
        std::get<2>(last->first).size() + (last->second ? last->second->size() : 0);
    ++last;
  }
  texts.erase(first, last);
  cache->languages.erase(handle);
}

namespace string_cache {

std::optional<Result<std::u16string>> Find(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language) {
  Cache* cache = ActiveCache();
  if (cache == nullptr) return std::nullopt;
  const auto found = cache->texts.find(Key(handle, id, std::string(language)));
  if (found == cache->texts.end()) return std::nullopt;
  return found->second;
}

void Remember(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
              const Result<std::u16string>& text) {
  Cache* cache = ActiveCache();
  if (cache == nullptr || !IsLasting(text)) return;
  const size_t characters = language.size() + (text ? text->size() : 0);
  MakeRoom(*cache, characters);
  if (cache->texts.try_emplace(Key(handle, id, std::string(language)), text).second) {
    cache->characters += characters;
  }
}

void ReadWhole(EFI_HII_HANDLE handle, std::string_view language) {
  Cache* cache = ActiveCache();
  // The driver's own list holds all its texts in every language: exporting it costs more than the
  // look-ups that it saves.
  if (cache == nullptr || handle == nullptr || handle == State().hii_handle) return;
  if (++cache->misses[{handle, std::string(language)}] != kLookUpsBeforeReadingWhole) return;
  const auto list = ExportList(handle);
  if (!list) return;
  const auto texts = ReadTextsOf(list->bytes(), language);
  if (!texts) return;
  size_t characters = 0;
  for (const auto& [id, text] : texts->texts) characters += language.size() + text.size();
  if (cache->characters + characters > kMaxCachedCharacters) return;
  for (const auto& [id, text] : texts->texts) Remember(handle, id, language, text);
}

std::optional<std::string> FindLanguages(EFI_HII_HANDLE handle) {
  Cache* cache = ActiveCache();
  if (cache == nullptr) return std::nullopt;
  const auto found = cache->languages.find(handle);
  if (found == cache->languages.end()) return std::nullopt;
  return found->second;
}

void RememberLanguages(EFI_HII_HANDLE handle, const std::string& languages) {
  Cache* cache = ActiveCache();
  if (cache == nullptr || languages.size() > kMaxCachedText) return;
  MakeRoom(*cache, languages.size());
  if (cache->languages.try_emplace(handle, languages).second) {
    cache->characters += languages.size();
  }
}

}  // namespace string_cache

}  // namespace engine
