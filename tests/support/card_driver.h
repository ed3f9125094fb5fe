#pragma once

#include <map>
#include <string>

#include "base/owners.h"
#include "platform/firmware/device_path.h"
#include "uefi/hii_config_access.h"

namespace tests {

// The driver of a card's option ROM, with the form set "Card Settings" (MTU, VLAN, the link
// speed, which it only shows, and a host name). It reads the card's settings, and stores them only
// when it has somewhere to keep them: `route_status` other than success refuses every store. A
// setting that was never made, such as the host name at first, cannot be read.
class CardDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  // Installs the driver and publishes its forms.
  CardDriver();
  // Publishes the forms again, with VLAN read-only, as a driver does that updates its package list
  // while setup shows it.
  void LockVlan();
  // Removes the forms, as the driver's Stop does.
  void RemoveForms();
  CardDriver(const CardDriver&) = delete;
  CardDriver& operator=(const CardDriver&) = delete;

  // Setting names and their hexadecimal digits. The link speed is the card's reading.
  std::map<std::u16string, std::u16string> settings{
      {u"Mtu", u"05DC"}, {u"Vlan", u"0000"}, {u"Speed", u"03E8"}};
  EFI_STATUS route_status = EFI_SUCCESS;

 private:
  static CardDriver& Of(const Self* self);
  static EFI_STATUS EFIAPI Extract(const Self* self, const char16_t* request,
                                   const char16_t** progress, char16_t** results);
  static EFI_STATUS EFIAPI Route(const Self* self, const char16_t* config,
                                 const char16_t** progress);
  static EFI_STATUS EFIAPI NoCallback(const Self*, EFI_BROWSER_ACTION, uint16_t, uint8_t,
                                      EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*);

  EFI_HII_HANDLE handle_ = nullptr;
  platform::DevicePath path_;
  InstalledProtocol installed_path_;
  InstalledProtocol installed_access_;
};

}  // namespace tests
