#pragma once

#include "uefi/hii_packages.h"
#include "uefi/types.h"

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

// Called from inside the database operation that causes it; `package` is only lent.
using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t package_type, const Guid* package_guid,
                                                    const EFI_HII_PACKAGE_HEADER* package,
                                                    EFI_HII_HANDLE handle,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE notify_type);

struct EFI_HII_KEYBOARD_LAYOUT;

// The store of every driver's forms, strings, fonts and pictures. All sizes are in bytes.
struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr Guid kGuid{"EF9FC172-A1B2-4693-B327-6D32FC416042"};
  using Self = EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS(EFIAPI* NewPackageList)
  (const Self* self, const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
   EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(const Self* self, EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)
  (const Self* self, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS(EFIAPI* ListPackageLists)
  (const Self* self, uint8_t package_type, const Guid* package_guid, size_t* size,
   EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)
  (const Self* self, EFI_HII_HANDLE handle, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)
  (const Self* self, uint8_t package_type, const Guid* package_guid, EFI_HII_DATABASE_NOTIFY notify,
   EFI_HII_DATABASE_NOTIFY_TYPE notify_type, EFI_HANDLE* registration);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(const Self* self, EFI_HANDLE registration);
  EFI_STATUS(EFIAPI* FindKeyboardLayouts)(const Self* self, uint16_t* size, Guid* layouts);
  EFI_STATUS(EFIAPI* GetKeyboardLayout)
  (const Self* self, const Guid* layout_guid, uint16_t* size, EFI_HII_KEYBOARD_LAYOUT* layout);
  EFI_STATUS(EFIAPI* SetKeyboardLayout)(const Self* self, const Guid* layout_guid);
  EFI_STATUS(EFIAPI* GetPackageListHandle)
  (const Self* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
