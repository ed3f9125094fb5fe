#pragma once

#include <span>
#include <string>

#include "base/owners.h"
#include "platform/firmware/device_path.h"
#include "protocols/form_variable.h"
#include "uefi/hii_config_access.h"

namespace board {

// The driver behind one form set: a handle with a device path and configuration access, and the
// package list in the HII database. Its stores are the UEFI variables of the same names.
class FormDriver {
 public:
  FormDriver() = default;
  FormDriver(const FormDriver&) = delete;
  FormDriver& operator=(const FormDriver&) = delete;
  virtual ~FormDriver();

  // The arguments are those that the form compiler generates; the variables must exist.
  EFI_STATUS Register(const Guid& form_set, ByteSpan package_list,
                      std::span<const FormVariable> variables);

  // Null until the form set is registered.
  EFI_HII_HANDLE hii_handle() const { return hii_handle_; }

  // Empty when there is no such string.
  std::u16string Text(EFI_STRING_ID id, const char* language) const;
  // In one language, or in all of the package list's when that is null.
  void SetText(EFI_STRING_ID id, const std::u16string& text, const char* language = nullptr);

 protected:
  // EFI_UNSUPPORTED leaves the action to the browser.
  virtual EFI_STATUS OnCallback(EFI_BROWSER_ACTION action, uint16_t question,
                                EFI_IFR_TYPE_VALUE& value);

 private:
  struct Access : EFI_HII_CONFIG_ACCESS_PROTOCOL {
    FormDriver* driver;
  };

  static EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                         const char16_t* request, const char16_t** progress,
                                         char16_t** results);
  static EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                       const char16_t* configuration, const char16_t** progress);
  static EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                    EFI_BROWSER_ACTION action, uint16_t question, uint8_t type,
                                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request);
  static FormDriver& Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self);

  // The variable that a configuration string's header names.
  Result<const FormVariable*> VariableOf(const char16_t* configuration) const;

  Access access_{{ExtractConfig, RouteConfig, Callback}, this};
  platform::DevicePath path_;
  InstalledProtocol installed_path_;
  InstalledProtocol installed_access_;
  std::span<const FormVariable> variables_;
  EFI_HII_HANDLE hii_handle_ = nullptr;
};

}  // namespace board
