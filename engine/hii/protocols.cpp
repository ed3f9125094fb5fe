#include "engine/hii/protocols.h"

#include <optional>

#include "base/resident.h"
#include "base/services.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"
#include "uefi/hii_font.h"
#include "uefi/hii_string.h"

namespace engine {
namespace {

struct LocatedProtocols {
  std::optional<HiiProtocols> protocols;
};

class OwnPackageList {
 public:
  OwnPackageList() = default;
  OwnPackageList(const OwnPackageList&) = delete;
  OwnPackageList& operator=(const OwnPackageList&) = delete;
  ~OwnPackageList() {
    if (handle_ != nullptr) database_->RemovePackageList(database_, handle_);
  }

  Result<EFI_HII_HANDLE> Register(const EFI_HII_PACKAGE_LIST_HEADER* list) {
    database_ = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
    EFI_HII_HANDLE handle = nullptr;
    TRY(database_->NewPackageList(database_, list, nullptr, &handle));
    return handle_ = handle;
  }

 private:
  EFI_HII_DATABASE_PROTOCOL* database_ = nullptr;
  EFI_HII_HANDLE handle_ = nullptr;
};

}  // namespace

Result<HiiProtocols> LocateHiiProtocols() {
  std::optional<HiiProtocols>& located = Resident<LocatedProtocols>().protocols;
  if (!located) {
    HiiProtocols found;
    found.font = TRY(Require<EFI_HII_FONT_PROTOCOL>());
    found.database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
    found.string = TRY(Require<EFI_HII_STRING_PROTOCOL>());
    found.routing = TRY(Require<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
    located = found;
  }
  return *located;
}

Result<EFI_HANDLE> GetPackageListDriver(EFI_HII_HANDLE handle) {
  const HiiProtocols hii = TRY(LocateHiiProtocols());
  EFI_HANDLE driver = nullptr;
  TRY(hii.database->GetPackageListHandle(hii.database, handle, &driver));
  return driver;
}

Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetConfigAccess(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = TRY(GetPackageListDriver(handle));
  return RequireOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
}

EFI_STATUS RegisterOwnPackageList(EFI_HANDLE image) {
  const auto* list = TRY(RequireOn<EFI_HII_PACKAGE_LIST_PROTOCOL>(image));
  EFI_HII_HANDLE handle = TRY(Resident<OwnPackageList>().Register(list));
  State().hii_handle = handle;
  ForgetOwnTexts();
  return EFI_SUCCESS;
}

}  // namespace engine
