#include "tests/support/card_driver.h"

#include "base/byte_writer.h"
#include "base/services.h"
#include "engine/storage/config_strings.h"
#include "generated/forms/card_settings.h"
#include "generated/forms/card_settings_locked_package.h"
#include "generated/forms/card_settings_package.h"
#include "uefi/hii_database.h"

namespace tests {
namespace {

std::u16string_view LastElement(std::u16string_view config) {
  return config.substr(config.rfind(u'&') + 1);
}

}  // namespace

CardDriver::CardDriver() : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, NoCallback} {
  path_ = AppendDevicePathNode(
      path_, {DeviceNodeKind::HardwareVendor, BytesOf(forms::card_settings::kFormSetGuid)});
  installed_path_ = *InstalledProtocol::Install(nullptr, path_.get());
  installed_access_ = *InstalledProtocol::Install<Self>(installed_path_.handle(), this);
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(
      ByteSpan(forms::card_settings::kPackageList).data());
  database->NewPackageList(database, list, installed_path_.handle(), &handle_);
}

void CardDriver::LockVlan() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(
      ByteSpan(forms::card_settings_locked::kPackageList).data());
  database->UpdatePackageList(database, handle_, list);
}

void CardDriver::RemoveForms() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  database->RemovePackageList(database, handle_);
}

CardDriver& CardDriver::Of(const Self* self) {
  return *static_cast<CardDriver*>(const_cast<Self*>(self));
}

EFI_STATUS EFIAPI CardDriver::Extract(const Self* self, const char16_t* request,
                                      const char16_t** progress, char16_t** results) {
  const std::u16string asked = request;
  *progress = request + asked.size();
  const auto setting = Of(self).settings.find(std::u16string(LastElement(asked)));
  if (setting == Of(self).settings.end()) return EFI_NOT_FOUND;
  *results = reinterpret_cast<char16_t*>(
      PoolBuffer::CopyOf(ByteWriter().Ucs2String(asked + u"=" + setting->second).bytes())
          ->Release());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardDriver::Route(const Self* self, const char16_t* config,
                                    const char16_t** progress) {
  *progress = config;
  TRY(Of(self).route_status);
  const std::u16string_view text = config;
  for (const std::u16string name : {u"Mtu", u"Vlan", u"HostName"}) {
    if (const auto found = engine::FindConfigElement(text, name + u"=")) {
      Of(self).settings[name] = *found;
    }
  }
  *progress = config + text.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardDriver::NoCallback(const Self*, EFI_BROWSER_ACTION, uint16_t, uint8_t,
                                         EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

}  // namespace tests
