#include "tests/host_firmware/config_routing.h"

#include <algorithm>

#include "platform/text/strings.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

using Text = std::u16string_view;

std::u16string Hex(ByteSpan bytes) {
  constexpr Text kDigits = u"0123456789abcdef";
  std::u16string text;
  for (const uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return text;
}

// Numbers and values are written with their most significant byte first.
std::u16string ReversedHex(ByteSpan bytes) { return Hex(Bytes(bytes.rbegin(), bytes.rend())); }

std::u16string Range(uint16_t offset, uint16_t width) {
  return u"&OFFSET=" + ReversedHex(BytesOf(offset)) + u"&WIDTH=" + ReversedHex(BytesOf(width));
}

// Consumes `key` and the hexadecimal digits up to the next field, and gives them as bytes.
Result<Bytes> TakeField(Text& text, Text key) {
  if (!text.starts_with(key)) return Error(EFI_INVALID_PARAMETER);
  const size_t end = std::min(text.find(u'&', key.size()), text.size());
  const Text digits = text.substr(key.size(), end - key.size());
  Bytes bytes((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) {
    const auto digit = platform::HexDigitValue(digits[i]);
    if (!digit) return Error(EFI_INVALID_PARAMETER);
    uint8_t& byte = bytes[(i + digits.size() % 2) / 2];
    byte = static_cast<uint8_t>(byte << 4 | *digit);
  }
  text.remove_prefix(end);
  return bytes;
}

// The field as a little-endian value, cut or extended to `width` bytes.
Result<Bytes> TakeValue(Text& text, Text key, size_t width) {
  Bytes value = TRY(TakeField(text, key));
  std::reverse(value.begin(), value.end());
  value.resize(width);
  return value;
}

Result<uint32_t> TakeNumber(Text& text, Text key) {
  return ReadAt<uint32_t>(TRY(TakeValue(text, key, sizeof(uint32_t))));
}

struct Header {
  Bytes guid;
  Bytes name;
  Bytes path;
};

Result<Header> TakeHeader(Text& text) {
  Header header;
  header.guid = TRY(TakeField(text, u"GUID="));
  header.name = TRY(TakeField(text, u"&NAME="));
  header.path = TRY(TakeField(text, u"&PATH="));
  return header;
}

// The block helpers take their elements with or without a header.
EFI_STATUS SkipHeader(Text& text) {
  return text.starts_with(u"GUID=") ? TakeHeader(text).status() : EFI_SUCCESS;
}

Text OffsetKey(Text text) { return text.starts_with(u'&') ? u"&OFFSET=" : u"OFFSET="; }

// `rest` is left at the element that could not be answered.
Result<std::u16string> Answer(Text& rest, ByteSpan block) {
  const Text request = rest;
  TRY(SkipHeader(rest));
  std::u16string answer(request.substr(0, request.size() - rest.size()));
  while (!rest.empty()) {
    Text ahead = rest;
    const size_t offset = TRY(TakeNumber(ahead, OffsetKey(ahead)));
    const size_t width = TRY(TakeNumber(ahead, u"&WIDTH="));
    if (offset + width > block.size()) return Error(EFI_DEVICE_ERROR);
    answer += rest.substr(0, rest.size() - ahead.size());
    answer += u"&VALUE=" + ReversedHex(block.subspan(offset, width));
    rest = ahead;
  }
  return answer;
}

// Stores the elements that fit, and notes in `needed` the size that would have held them all.
EFI_STATUS Apply(Text& rest, MutableByteSpan block, size_t& needed) {
  constexpr size_t kWidest = 0x100000;
  TRY(SkipHeader(rest));
  while (!rest.empty()) {
    Text ahead = rest;
    const size_t offset = TRY(TakeNumber(ahead, OffsetKey(ahead)));
    const size_t width = TRY(TakeNumber(ahead, u"&WIDTH="));
    if (width > kWidest) return EFI_INVALID_PARAMETER;
    const Bytes value = TRY(TakeValue(ahead, u"&VALUE=", width));
    if (offset + width <= block.size())
      std::copy(value.begin(), value.end(), block.data() + offset);
    needed = std::max(needed, offset + width);
    rest = ahead;
  }
  return needed > block.size() ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

std::u16string DefaultsText(Text header, const FormStorage& storage) {
  std::u16string text;
  for (const auto& [id, defaults] : storage.defaults) {
    text += u'&' + std::u16string(header) + u"&ALTCFG=" + ReversedHex(BytesOf(id));
    for (const auto& [offset, width, value] : defaults) {
      text += Range(offset, static_cast<uint16_t>(width)) + u"&VALUE=" +
              ReversedHex(BytesOf(value).first(width));
    }
  }
  return text;
}

// Hands each of the strings that `all` joins to `visit`, moving `progress` along.
template <class Visit>
EFI_STATUS ForEachString(const char16_t* all, const char16_t** progress, Visit visit) {
  if (progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = all;
  if (all == nullptr) return EFI_INVALID_PARAMETER;
  for (;;) {
    const Text rest = *progress;
    const Text one = rest.substr(0, rest.find(u"&GUID="));
    TRY(visit(one));
    *progress += one.size();
    if (**progress == 0) return EFI_SUCCESS;
    ++*progress;
  }
}

}  // namespace

std::u16string ConfigHeader(const Guid& guid, Text name, const platform::DevicePath& path) {
  std::u16string header = u"GUID=" + Hex(BytesOf(guid)) + u"&NAME=";
  for (const char16_t character : name) header += ReversedHex(BytesOf(character));
  return header + u"&PATH=" + Hex(path.bytes());
}

ConfigRouting::ConfigRouting(Firmware& firmware) : firmware_(firmware) {
  protocol_.ExtractConfig = Operation<Call::ExtractConfig, &ConfigRouting::ExtractConfig>;
  protocol_.RouteConfig = Operation<Call::RouteConfig, &ConfigRouting::RouteConfig>;
  protocol_.BlockToConfig = Operation<Call::BlockToConfig, &ConfigRouting::BlockToConfig>;
  protocol_.ConfigToBlock = Operation<Call::ConfigToBlock, &ConfigRouting::ConfigToBlock>;
  protocol_.ExportConfig = Unsupported;
  protocol_.GetAltConfig = Unsupported;
  firmware.handles().Install(protocol_.get());
}

Result<ConfigRouting::Target> ConfigRouting::Resolve(Text text) {
  Text elements = text;
  const Header header = TRY(TakeHeader(elements));
  const auto path = platform::DevicePath::Parse(header.path);
  if (!path || header.guid.size() != sizeof(Guid)) return Error(EFI_INVALID_PARAMETER);
  Target target;
  target.header = text.substr(0, text.size() - elements.size());
  target.guid = *ReadAt<Guid>(header.guid);
  for (ByteReader in(header.name); !in.AtEnd();)
    target.name += static_cast<char16_t>(TRY(in.BeU16()));

  Handles& handles = firmware_.handles();
  const EFI_DEVICE_PATH_PROTOCOL* rest = path->get();
  EFI_HANDLE handle = nullptr;
  TRY(handles.LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &rest, &handle));
  target.driver = handles.On<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  for (const auto& list : firmware_.hii().lists()) {
    if (list.driver == handle && !target.storage)
      target.storage = FindFormStorage(list, target.guid, target.name);
  }
  const bool is_variable = target.storage && target.storage->variable_attributes;
  if (target.driver == nullptr && !is_variable) return Error(EFI_NOT_FOUND);
  if (is_variable) target.driver = nullptr;
  return target;
}

Result<std::u16string> ConfigRouting::ExtractOne(Text text) {
  const Target target = TRY(Resolve(text));
  std::u16string request(text);
  if (target.storage && text == target.header) request += Range(0, target.storage->size);

  std::u16string answer;
  if (target.driver != nullptr) {
    const char16_t* progress = nullptr;
    char16_t* results = nullptr;
    TRY(target.driver->ExtractConfig(target.driver, request.c_str(), &progress, &results));
    answer = results;
    firmware_.pool().FreePool(results);
  } else {
    const auto* variable = firmware_.variables().Find({target.name.c_str(), target.guid});
    if (variable == nullptr) return Error(EFI_NOT_FOUND);
    Text rest = request;
    answer = TRY(Answer(rest, variable->data));
  }
  if (target.storage && answer.find(u"&ALTCFG=") == Text::npos)
    answer += DefaultsText(target.header, *target.storage);
  return answer;
}

EFI_STATUS ConfigRouting::RouteOne(const std::u16string& text) {
  const Target target = TRY(Resolve(text));
  if (target.driver != nullptr) {
    const char16_t* progress = nullptr;
    return target.driver->RouteConfig(target.driver, text.c_str(), &progress);
  }
  const auto* variable = firmware_.variables().Find({target.name.c_str(), target.guid});
  if (variable == nullptr) return EFI_NOT_FOUND;
  Bytes data = variable->data;
  Text rest = text;
  size_t needed = 0;
  TRY(Apply(rest, data, needed));
  return Runtime().SetVariable(target.name.c_str(), &target.guid,
                               *target.storage->variable_attributes, data.size(), data.data());
}

EFI_STATUS ConfigRouting::ExtractConfig(const char16_t* request, const char16_t** progress,
                                        char16_t** results) {
  if (results == nullptr) return EFI_INVALID_PARAMETER;
  std::u16string answers;
  TRY(ForEachString(request, progress, [&](Text one) -> EFI_STATUS {
    if (!answers.empty()) answers += u'&';
    answers += TRY(ExtractOne(one));
    return EFI_SUCCESS;
  }));
  *results = firmware_.pool().DuplicateText(answers);
  return EFI_SUCCESS;
}

EFI_STATUS ConfigRouting::RouteConfig(const char16_t* configuration, const char16_t** progress) {
  return ForEachString(configuration, progress,
                       [&](Text one) { return RouteOne(std::u16string(one)); });
}

EFI_STATUS ConfigRouting::BlockToConfig(const char16_t* request, const uint8_t* block,
                                        size_t block_size, char16_t** configuration,
                                        const char16_t** progress) {
  if (request == nullptr || block == nullptr || configuration == nullptr || progress == nullptr)
    return EFI_INVALID_PARAMETER;
  Text rest = request;
  const auto answer = Answer(rest, {block, block_size});
  *progress = rest.data();
  *configuration = answer ? firmware_.pool().DuplicateText(*answer) : nullptr;
  return answer.status();
}

EFI_STATUS ConfigRouting::ConfigToBlock(const char16_t* configuration, uint8_t* block,
                                        size_t* block_size, const char16_t** progress) {
  if (configuration == nullptr || block_size == nullptr || progress == nullptr)
    return EFI_INVALID_PARAMETER;
  Text rest = configuration;
  size_t needed = 0;
  const EFI_STATUS status = Apply(rest, {block, block != nullptr ? *block_size : 0}, needed);
  *progress = rest.data();
  if (status == EFI_BUFFER_TOO_SMALL) *block_size = needed;
  if (status == EFI_SUCCESS) *block_size = needed - 1;
  return status;
}

}  // namespace host
