#include "board/forms/form_driver.h"

#include <algorithm>

#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"
#include "uefi/hii_string.h"

namespace board {
namespace {

// How every configuration string about the variable begins, in upper case.
std::u16string ConfigHeader(const FormVariable& variable) {
  std::u16string header = u"GUID=";
  for (const uint8_t byte : BytesOf(variable.guid)) header += platform::WideSPrint(u"%02X", byte);
  header += u"&NAME=";
  for (const char16_t c : std::u16string_view(variable.name)) {
    header += platform::WideSPrint(u"%04X", c);
  }
  return platform::ToUpper(header + u"&PATH=");
}

}  // namespace

FormDriver::~FormDriver() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (hii_handle_ != nullptr && database != nullptr) {
    database->RemovePackageList(database, hii_handle_);
  }
}

EFI_STATUS FormDriver::Register(const Guid& form_set, ByteSpan package_list,
                                std::span<const FormVariable> variables) {
  const auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  variables_ = variables;
  path_ = AppendDevicePathNode(platform::DevicePath(),
                               {DeviceNodeKind::HardwareVendor, BytesOf(form_set)});
  installed_path_ = TRY(InstalledProtocol::Install(nullptr, path_.get()));
  EFI_HANDLE handle = installed_path_.handle();
  installed_access_ =
      TRY(InstalledProtocol::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle, &access_));
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data());
  return database->NewPackageList(database, list, handle, &hii_handle_);
}

std::u16string FormDriver::Text(EFI_STRING_ID id, const char* language) const {
  char16_t text[256] = {};
  size_t size = sizeof(text);
  if (const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>()) {
    strings->GetString(strings, language, hii_handle_, id, text, &size, nullptr);
  }
  return text;
}

void FormDriver::SetText(EFI_STRING_ID id, const std::u16string& text, const char* language) {
  const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
  if (strings == nullptr) return;
  if (language != nullptr) {
    strings->SetString(strings, hii_handle_, id, language, text.c_str(), nullptr);
    return;
  }
  char languages[256] = {};
  size_t size = sizeof(languages) - 1;
  if (IsError(strings->GetLanguages(strings, hii_handle_, languages, &size))) return;
  std::replace(std::begin(languages), std::end(languages), ';', '\0');
  for (const char* each = languages; *each != '\0'; each += std::strlen(each) + 1) {
    SetText(id, text, each);
  }
}

EFI_STATUS FormDriver::OnCallback(EFI_BROWSER_ACTION /*action*/, uint16_t /*question*/,
                                  EFI_IFR_TYPE_VALUE& /*value*/) {
  return EFI_UNSUPPORTED;
}

FormDriver& FormDriver::Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
  return *static_cast<const Access*>(self)->driver;
}

Result<const FormVariable*> FormDriver::VariableOf(const char16_t* configuration) const {
  if (configuration == nullptr) return Error(EFI_NOT_FOUND);
  const std::u16string upper = platform::ToUpper(configuration);
  for (const FormVariable& variable : variables_) {
    if (upper.starts_with(ConfigHeader(variable))) return &variable;
  }
  return Error(EFI_NOT_FOUND);
}

EFI_STATUS FormDriver::ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                     const char16_t* request, const char16_t** progress,
                                     char16_t** results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = request;
  const FormVariable* variable = TRY(Of(self).VariableOf(request));
  const PoolBuffer stored = TRY(platform::ReadVariableAlloc({variable->name, variable->guid}));
  const auto* routing = TRY(Require<EFI_HII_CONFIG_ROUTING_PROTOCOL>());

  // A bare header asks for the whole store.
  const std::u16string_view asked = request;
  std::u16string blocks(asked);
  if (asked.find(u"&OFFSET=") == std::u16string_view::npos) {
    blocks += platform::WideSPrint(u"&OFFSET=0&WIDTH=%04x", stored.size());
  }
  const char16_t* reached = blocks.c_str();
  const EFI_STATUS status = routing->BlockToConfig(routing, blocks.c_str(), stored.data(),
                                                   stored.size(), results, &reached);
  *progress = request + std::min<size_t>(reached - blocks.c_str(), asked.size());
  return status;
}

EFI_STATUS FormDriver::RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                   const char16_t* configuration, const char16_t** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  const FormVariable* variable = TRY(Of(self).VariableOf(configuration));
  const platform::VariableName name{variable->name, variable->guid};
  PoolBuffer stored = TRY(platform::ReadVariableAlloc(name));
  const auto* routing = TRY(Require<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
  size_t size = stored.size();
  TRY(routing->ConfigToBlock(routing, configuration, stored.data(), &size, progress));
  return platform::WriteVariable(name, variable->attributes, stored.bytes());
}

EFI_STATUS FormDriver::Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                EFI_BROWSER_ACTION action, uint16_t question, uint8_t /*type*/,
                                EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
  if (value == nullptr || request == nullptr) return EFI_INVALID_PARAMETER;
  *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  return Of(self).OnCallback(action, question, *value);
}

}  // namespace board
