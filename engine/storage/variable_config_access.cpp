#include "engine/storage/variable_config_access.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "engine/hii/protocols.h"
#include "engine/storage/config_strings.h"
#include "platform/firmware/variables.h"
#include "uefi/hii_config_routing.h"

namespace engine {
namespace {

constexpr size_t kMaxNameLength = 79;

struct NamedStore {
  Guid guid;
  std::u16string name;

  platform::VariableName variable() const { return {name.c_str(), guid}; }
};

bool Skip(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Reads "GUID=...&NAME=...&". `text` is left behind it, or where it went wrong.
Result<NamedStore> TakeStoreName(std::u16string_view& text) {
  constexpr size_t kGuidDigits = 2 * sizeof(Guid);
  if (!Skip(text, u"GUID=")) return Error(EFI_INVALID_PARAMETER);
  const auto guid = ReadAt<Guid>(HexTextToBytes(text.substr(0, kGuidDigits)));
  if (!guid || text.size() < kGuidDigits) return Error(EFI_INVALID_PARAMETER);
  text.remove_prefix(kGuidDigits);

  if (!Skip(text, u"&NAME=")) return Error(EFI_INVALID_PARAMETER);
  const std::u16string name = HexTextToWideString(text).substr(0, kMaxNameLength);
  text.remove_prefix(4 * name.size());
  if (!Skip(text, u"&")) return Error(EFI_INVALID_PARAMETER);
  return NamedStore{*guid, name};
}

EFI_STATUS EFIAPI VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                                        const char16_t* request, const char16_t** progress,
                                        char16_t** results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (request == nullptr) return EFI_INVALID_PARAMETER;
  const auto* routing = TRY(LocateHiiProtocols()).routing;

  std::u16string_view rest = request;
  const auto store = TakeStoreName(rest);
  if (!store) {
    *progress = rest.data();
    return store.status();
  }
  const PoolBuffer value = TRY(platform::ReadVariableAlloc(store->variable()));

  rest.remove_prefix(std::min(rest.find(u'&'), rest.size()));  // The PATH element.
  *progress = rest.data();
  if (rest.starts_with(u"&OFFSET=")) {
    return routing->BlockToConfig(routing, request, value.data(), value.size(), results, progress);
  }
  if (!rest.empty()) return EFI_INVALID_PARAMETER;

  std::u16string whole = request;
  AppendOffsetWidth(whole, 0, value.size());
  const char16_t* unused = nullptr;
  return routing->BlockToConfig(routing, whole.c_str(), value.data(), value.size(), results,
                                &unused);
}

EFI_STATUS EFIAPI VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                                      const char16_t* configuration, const char16_t** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  const std::u16string_view config = configuration;
  if (!config.starts_with(u"GUID=")) return EFI_INVALID_PARAMETER;
  if (!ConfigPathToHandle(config)) return EFI_NOT_FOUND;
  std::u16string_view rest = config;
  const NamedStore store = TRY(TakeStoreName(rest));

  uint32_t attributes = 0;
  const auto stored = platform::ReadVariableAlloc(store.variable(), &attributes);
  if (!stored && stored.status() != EFI_NOT_FOUND) return stored.status();
  Bytes value = stored ? Copy(stored->bytes()) : Bytes();
  for (const ConfigBlock& block : TRY(ParseConfigBlocks(config))) {
    value.resize(std::max(value.size(), block.offset + block.value.size()));
  }
  TRY(SetVarstoreFromConfig(value, config));
  TRY(platform::WriteVariable(store.variable(), stored ? attributes : platform::kStoredVariable,
                              value));
  *progress = configuration + config.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI NoCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                             EFI_BROWSER_ACTION /*action*/, uint16_t /*question_id*/,
                             uint8_t /*type*/, EFI_IFR_TYPE_VALUE* /*value*/,
                             EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  return EFI_UNSUPPORTED;
}

}  // namespace

const EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS = {VariableExtractConfig,
                                                               VariableRouteConfig, NoCallback};

}  // namespace engine
