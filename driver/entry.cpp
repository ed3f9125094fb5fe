#include "driver/entry.h"

#include "base/services.h"
#include "uefi/hii_packages.h"

namespace driver {

EFI_STATUS EngineEntryPoint(EFI_HANDLE image) {
  return RequireOn<EFI_HII_PACKAGE_LIST_PROTOCOL>(image).status();
}

}  // namespace driver
