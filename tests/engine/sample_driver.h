#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/owners.h"
#include "platform/firmware/device_path.h"
#include "uefi/hii_config_access.h"
#include "uefi/ifr.h"

namespace tests {

// The driver of sample_values.form. Its stores live in memory, and a test scripts its callback.
class SampleDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    uint16_t question;
    uint8_t type;
    EFI_IFR_TYPE_VALUE* value;
    EFI_BROWSER_ACTION_REQUEST* request;
  };

  SampleDriver();

  // The forms are published from the start.
  void Withdraw();
  void Publish();

  EFI_HII_HANDLE handle() const { return handle_; }
  const platform::DevicePath& path() const { return path_; }

  std::map<std::u16string, Bytes> stores;
  // The digits of the name/value entries.
  std::map<std::u16string, std::u16string> named;
  // Takes the place of every answer to ExtractConfig, behind the request's header.
  std::u16string forced_answer;
  std::function<void()> on_extract = [] {};
  std::function<void()> on_route = [] {};
  EFI_STATUS route_status = EFI_SUCCESS;
  std::function<EFI_STATUS(const Call&)> on_callback = [](const Call&) { return EFI_UNSUPPORTED; };

  std::vector<std::u16string> routed;
  std::vector<EFI_BROWSER_ACTION> actions;

 private:
  static SampleDriver& Of(const Self* self);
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
  EFI_HII_HANDLE handle_ = nullptr;
};

}  // namespace tests
