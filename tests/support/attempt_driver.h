#pragma once

#include "base/bytes.h"
#include "base/owners.h"
#include "platform/firmware/device_path.h"
#include "uefi/hii_config_access.h"

namespace tests {

// The driver of the form set "Boot Attempts". Following "Add an Attempt" makes it fill in the
// new attempt's connection timeout and target port, in the browser's copy of its store, as
// network drivers do; the attempt's name is the user's to give.
class AttemptDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  static constexpr uint16_t kFilledTimeout = 1000;
  static constexpr uint16_t kFilledPort = 3260;

  // Installs the driver and publishes its forms.
  AttemptDriver();
  AttemptDriver(const AttemptDriver&) = delete;
  AttemptDriver& operator=(const AttemptDriver&) = delete;

  // What the driver keeps, as the save handed it over.
  Bytes store;

 private:
  static AttemptDriver& Of(const Self* self);
  static EFI_STATUS EFIAPI Extract(const Self* self, const char16_t* request,
                                   const char16_t** progress, char16_t** results);
  static EFI_STATUS EFIAPI Route(const Self* self, const char16_t* config,
                                 const char16_t** progress);
  static EFI_STATUS EFIAPI Answer(const Self* self, EFI_BROWSER_ACTION action, uint16_t question,
                                  uint8_t type, EFI_IFR_TYPE_VALUE* value,
                                  EFI_BROWSER_ACTION_REQUEST* request);

  platform::DevicePath path_;
  InstalledProtocol installed_path_;
  InstalledProtocol installed_access_;
};

}  // namespace tests
