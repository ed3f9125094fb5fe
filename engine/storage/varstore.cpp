#include "engine/storage/varstore.h"

#include <algorithm>

#include "base/owners.h"
#include "base/services.h"
#include "engine/browser/console_watch.h"
#include "engine/hii/protocols.h"
#include "engine/hii/string_cache.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/storage/config_strings.h"
#include "engine/storage/hii_context.h"
#include "platform/firmware/device_path.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"

namespace engine {
namespace {

// Network cards' UNDI drivers keep this store themselves; it is only ever read.
bool IsUndiStore(const VariableRecord& record) {
  constexpr Guid kUndiStoreGuid{"A31ABB16-C627-475B-988E-7EE0776740F3"};
  return record.guid == kUndiStoreGuid && record.name == u"UndiNVData";
}

// `source` is the configuration routing, or one driver's configuration access.
template <typename Source>
Result<std::u16string> ExtractConfig(const Source* source, const std::u16string& request) {
  const ConfigAccessCall call;
  const ConsoleWatch console;
  const char16_t* progress = nullptr;
  char16_t* response = nullptr;
  TRY(source->ExtractConfig(source, request.c_str(), &progress, &response));
  if (response == nullptr) return Error(EFI_NOT_FOUND);
  const PoolPtr<char16_t> owner(response);
  return std::u16string(response);
}

EFI_STATUS CheckConfigResponse(std::u16string_view response, bool name_value) {
  if (!response.starts_with(u"GUID=")) return EFI_NOT_FOUND;
  constexpr std::u16string_view kParts[] = {u"&NAME=", u"&PATH=", u"&OFFSET=", u"&WIDTH=",
                                            u"&VALUE="};
  size_t position = 0;
  for (const std::u16string_view part : std::span(kParts, name_value ? 2 : std::size(kParts))) {
    position = response.find(part, position);
    if (position == std::u16string_view::npos) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

Result<Bytes> ReadNameValue(const VariableRecord& record, const std::u16string& header,
                            size_t width) {
  const auto* access = TRY(GetConfigAccess(record.handle));
  const std::u16string response = TRY(ExtractConfig(access, header + u"&" + record.name));
  TRY(CheckConfigResponse(response, true));
  const std::u16string_view body = std::u16string_view(response).substr(response.find(u"&PATH="));
  const auto digits = FindConfigElement(body, record.name + u"=");
  if (!digits) return Error(EFI_NOT_FOUND);
  Bytes value = width <= sizeof(uint64_t) ? HexTextToBuffer(*digits)
                                          : Copy(ElementBytes(HexTextToWideString(*digits)));
  value.resize(width);
  return value;
}

// The configuration routing finds a store's driver by the request's device path, hands it the
// request unchanged, and then parses all of the driver's forms to append the defaults of the
// store's questions, which nothing here reads: for a large form set, many times the driver's own
// work. So the driver that published the form set is asked first, and the routing only when that
// driver gives no usable answer.
Result<std::u16string> ExtractBlock(const VariableRecord& record, const std::u16string& request) {
  if (const auto access = GetConfigAccess(record.handle)) {
    auto response = ExtractConfig(*access, request);
    if (response && !IsError(CheckConfigResponse(*response, false))) return response;
  }
  return ExtractConfig(TRY(LocateHiiProtocols()).routing, request);
}

Result<Bytes> ReadBlock(const VariableRecord& record, std::u16string request, size_t offset,
                        size_t width) {
  AppendOffsetWidth(request, offset, width);
  const std::u16string response = TRY(ExtractBlock(record, request));
  TRY(CheckConfigResponse(response, false));

  // Some drivers answer with other blocks than were asked for.
  Bytes value(width);
  for (const ConfigBlock& block : TRY(ParseConfigBlocks(response))) {
    const size_t end = std::min(offset + width, block.offset + block.value.size());
    for (size_t i = std::max(offset, block.offset); i < end; ++i) {
      value[i - offset] = block.value[i - block.offset];
    }
  }
  return value;
}

}  // namespace

Result<std::u16string> GetConfigHeader(const VariableRecord& record) {
  EFI_HANDLE driver = GetPackageListDriver(record.handle).value_or(nullptr);
  if (driver == nullptr) return Error(EFI_NOT_FOUND);
  const platform::DevicePath path(TRY(RequireOn<EFI_DEVICE_PATH_PROTOCOL>(driver)));
  return BuildConfigHeader(record.guid, record.name, path.bytes());
}

Result<Bytes> ReadVarstoreByConfig(EngineVariable variable, size_t offset, size_t width) {
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr || width == 0) return Error(EFI_INVALID_PARAMETER);
  const std::u16string header = TRY(GetConfigHeader(*record));
  const ScopedHiiContext context(record->handle, variable);
  return record->flags.name_value ? ReadNameValue(*record, header, width)
                                  : ReadBlock(*record, header, offset, width);
}

EFI_STATUS WriteVarstoreByConfig(EngineVariable variable, ByteSpan data) {
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (IsUndiStore(*record)) return EFI_SUCCESS;

  std::u16string config = TRY(GetConfigHeader(*record));
  if (record->flags.name_value) {
    config += u"&" + record->name + u"=" + ValueToHexText(data) + u"&";
  } else {
    AppendOffsetWidth(config, 0, data.size());
    config += u"&VALUE=" + BytesToHexReversed(data);
  }
  const ScopedHiiContext context(record->handle, variable);
  return RouteConfig(config);
}

EFI_STATUS RouteConfig(const std::u16string& config) {
  const auto* routing = TRY(LocateHiiProtocols()).routing;
  const ConfigAccessCall call;
  // A driver that refuses a store may say why on the console, and wait for a key there.
  const ConsoleWatch console;
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, config.c_str(), &progress);
}

}  // namespace engine
