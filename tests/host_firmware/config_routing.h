#pragma once

#include <optional>
#include <string>

#include "platform/firmware/device_path.h"
#include "tests/host_firmware/calls.h"
#include "tests/host_firmware/form_storage.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"

namespace host {

// "GUID=...&NAME=...&PATH=...", with which every configuration string begins.
std::u16string ConfigHeader(const Guid& guid, std::u16string_view name,
                            const platform::DevicePath& path);

// EFI_HII_CONFIG_ROUTING_PROTOCOL. As on real firmware, a store declared as a UEFI variable is read
// and written without asking its driver, and results end with the forms' defaults as ALTCFG
// strings.
class ConfigRouting {
 public:
  explicit ConfigRouting(Firmware& firmware);

 private:
  // Where a configuration string leads.
  struct Target {
    std::u16string_view header;
    Guid guid;
    std::u16string name;
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* driver = nullptr;
    std::optional<FormStorage> storage;
  };

  EFI_STATUS ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS RouteConfig(const char16_t* configuration, const char16_t** progress);
  EFI_STATUS BlockToConfig(const char16_t* request, const uint8_t* block, size_t block_size,
                           char16_t** configuration, const char16_t** progress);
  EFI_STATUS ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* block_size,
                           const char16_t** progress);

  Result<Target> Resolve(std::u16string_view text);
  Result<std::u16string> ExtractOne(std::u16string_view text);
  EFI_STATUS RouteOne(const std::u16string& text);

  Firmware& firmware_;
  Interface<EFI_HII_CONFIG_ROUTING_PROTOCOL, ConfigRouting> protocol_{this};
};

}  // namespace host
