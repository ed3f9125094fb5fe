#include "engine/storage/config_strings.h"

#include <algorithm>

#include "base/owners.h"
#include "base/services.h"
#include "engine/hii/protocols.h"
#include "platform/firmware/device_path.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/hii_config_routing.h"

namespace engine {
namespace {

// IFR gives a store's size in 16 bits.
constexpr size_t kMaxStoreSize = 0x10000;
constexpr size_t kDigitsPerCharacter = 4;
constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";

std::u16string_view LeadingDigits(std::u16string_view text) {
  size_t count = 0;
  while (count < text.size() && platform::HexDigitValue(text[count])) ++count;
  return text.substr(0, count);
}

uint64_t ValueOf(std::u16string_view digits) { return platform::ParseHex(digits).value_or(0); }

// Takes the first element off a configuration string.
std::u16string_view TakeElement(std::u16string_view& config) {
  const std::u16string_view element = config.substr(0, config.find(u'&'));
  config.remove_prefix(std::min(element.size() + 1, config.size()));
  return element;
}

// Takes the element `key` and gives its value, which must be all digits.
Result<std::u16string_view> TakeDigits(std::u16string_view& config, std::u16string_view key) {
  const std::u16string_view element = TakeElement(config);
  if (!element.starts_with(key)) return Error(EFI_INVALID_PARAMETER);
  const std::u16string_view digits = element.substr(key.size());
  if (digits.empty() || LeadingDigits(digits) != digits) return Error(EFI_INVALID_PARAMETER);
  return digits;
}

Result<size_t> TakeSize(std::u16string_view& config, std::u16string_view key) {
  const auto size = platform::ParseHex(TRY(TakeDigits(config, key)));
  if (!size || *size > kMaxStoreSize) return Error(EFI_INVALID_PARAMETER);
  return *size;
}

Result<ConfigBlock> TakeBlock(std::u16string_view& config) {
  const size_t offset = TRY(TakeSize(config, u"OFFSET="));
  const size_t width = TRY(TakeSize(config, u"WIDTH="));
  Bytes value = HexTextToBuffer(TRY(TakeDigits(config, u"VALUE=")));
  value.resize(width);
  return ConfigBlock{offset, std::move(value)};
}

}  // namespace

Bytes HexTextToBuffer(std::u16string_view text) {
  Bytes bytes;
  for (std::u16string_view digits = LeadingDigits(text); !digits.empty();) {
    const size_t count = std::min<size_t>(2, digits.size());
    bytes.push_back(static_cast<uint8_t>(ValueOf(digits.substr(digits.size() - count))));
    digits.remove_suffix(count);
  }
  return bytes;
}

std::u16string BytesToHexReversed(ByteSpan bytes) {
  return platform::ToUpper(BytesToHexText(Bytes(bytes.rbegin(), bytes.rend())));
}

Bytes HexTextToBytes(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  Bytes bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(ValueOf(digits.substr(i, 2))));
  }
  return bytes;
}

std::u16string BytesToHexText(ByteSpan bytes) {
  std::u16string text;
  for (const uint8_t byte : bytes) {
    text += kLowerDigits[byte >> 4];
    text += kLowerDigits[byte & 0xF];
  }
  return text;
}

std::u16string HexTextToWideString(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  std::u16string characters;
  for (size_t i = 0; i + kDigitsPerCharacter <= digits.size(); i += kDigitsPerCharacter) {
    characters += static_cast<char16_t>(ValueOf(digits.substr(i, kDigitsPerCharacter)));
  }
  return characters;
}

std::u16string WideStringToHexText(std::u16string_view text) {
  std::u16string digits;
  for (const char16_t character : text) digits += platform::WideSPrint(u"%04x", character);
  return digits;
}

std::u16string ValueToHexText(ByteSpan value) {
  if (value.size() <= sizeof(uint64_t)) return BytesToHexReversed(value);
  return platform::ToUpper(WideStringToHexText(platform::Ucs2Field(value)));
}

std::u16string BuildConfigHeader(const Guid& guid, std::u16string_view name, ByteSpan device_path) {
  return u"GUID=" + BytesToHexText(BytesOf(guid)) + u"&NAME=" + WideStringToHexText(name) +
         u"&PATH=" + BytesToHexText(device_path);
}

void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width) {
  request += platform::WideSPrint(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

std::optional<std::u16string_view> FindConfigElement(std::u16string_view config,
                                                     std::u16string_view key) {
  while (!config.empty()) {
    const std::u16string_view element = TakeElement(config);
    if (element.starts_with(key)) return element.substr(key.size());
  }
  return std::nullopt;
}

Result<EFI_HANDLE> ConfigPathToHandle(std::u16string_view config) {
  const auto digits = FindConfigElement(config, u"PATH=");
  if (!digits) return Error(EFI_NOT_FOUND);
  const Bytes bytes = HexTextToBytes(*digits);
  const auto path = platform::DevicePath::Parse(bytes);
  if (!path) return Error(EFI_NOT_FOUND);
  const DevicePathType type{bytes.front()};
  if (type != DevicePathType::End &&
      (type < DevicePathType::Hardware || type > DevicePathType::Bbs)) {
    return Error(EFI_NOT_FOUND);
  }
  const EFI_DEVICE_PATH_PROTOCOL* rest = path->get();
  EFI_HANDLE handle = nullptr;
  TRY(Boot().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &rest, &handle));
  return handle;
}

std::u16string StripConfigValues(std::u16string_view config) {
  std::u16string request;
  while (!config.empty()) {
    const std::u16string_view element = TakeElement(config);
    if (element.starts_with(u"VALUE=")) continue;
    if (!request.empty()) request += u'&';
    request += element;
  }
  return request;
}

Result<std::vector<ConfigBlock>> ParseConfigBlocks(std::u16string_view config) {
  for (const std::u16string_view key : {u"GUID=", u"NAME=", u"PATH=", u"&"}) {
    if (config.starts_with(key)) TakeElement(config);
  }
  std::vector<ConfigBlock> blocks;
  while (!config.empty() && !config.starts_with(u"GUID=")) {
    blocks.push_back(TRY(TakeBlock(config)));
  }
  return blocks;
}

EFI_STATUS SetVarstoreFromConfig(MutableByteSpan store, std::u16string_view config) {
  const std::vector<ConfigBlock> blocks = TRY(ParseConfigBlocks(config));
  for (const ConfigBlock& block : blocks) {
    if (block.offset + block.value.size() > store.size()) return EFI_INVALID_PARAMETER;
  }
  for (const ConfigBlock& block : blocks) {
    std::copy(block.value.begin(), block.value.end(), store.subspan(block.offset).begin());
  }
  return EFI_SUCCESS;
}

Result<std::u16string> BlockToConfig(const std::u16string& request, ByteSpan store) {
  const HiiProtocols hii = TRY(LocateHiiProtocols());
  char16_t* config = nullptr;
  const char16_t* progress = nullptr;
  TRY(hii.routing->BlockToConfig(hii.routing, request.c_str(), store.data(), store.size(), &config,
                                 &progress));
  const PoolPtr<char16_t> owner(config);
  return std::u16string(config);
}

}  // namespace engine
