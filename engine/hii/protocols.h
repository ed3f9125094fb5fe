#pragma once

#include "base/result.h"
#include "uefi/types.h"

struct EFI_HII_CONFIG_ACCESS_PROTOCOL;
struct EFI_HII_CONFIG_ROUTING_PROTOCOL;
struct EFI_HII_DATABASE_PROTOCOL;
struct EFI_HII_FONT_PROTOCOL;
struct EFI_HII_STRING_PROTOCOL;

namespace engine {

// None of these is null.
struct HiiProtocols {
  EFI_HII_FONT_PROTOCOL* font = nullptr;
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* string = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = nullptr;
};

// Cheap after the first success. The driver does not load when this fails.
Result<HiiProtocols> LocateHiiProtocols();

// The handle of the driver that published a package list.
Result<EFI_HANDLE> GetPackageListDriver(EFI_HII_HANDLE handle);
// That driver's configuration access.
Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetConfigAccess(EFI_HII_HANDLE handle);

// Registers the package list in the image's HII resource as State().hii_handle. It is removed
// again when the image unloads.
EFI_STATUS RegisterOwnPackageList(EFI_HANDLE image);

}  // namespace engine
