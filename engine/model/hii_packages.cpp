#include "engine/model/hii_packages.h"

#include "base/byte_reader.h"
#include "base/owners.h"
#include "engine/hii/protocols.h"
#include "uefi/device_path.h"
#include "uefi/device_path_to_text.h"
#include "uefi/hii_database.h"

namespace engine {
namespace {

Result<PoolBuffer> ExportPackageList(EFI_HII_HANDLE handle) {
  // A null handle would export the whole database.
  if (handle == nullptr) return Error(EFI_NOT_FOUND);
  const auto* database = TRY(LocateHiiProtocols()).database;
  size_t size = 0;
  const EFI_STATUS probe = database->ExportPackageLists(database, handle, &size, nullptr);
  if (probe != EFI_BUFFER_TOO_SMALL) return Error(IsError(probe) ? probe : EFI_NOT_FOUND);
  PoolBuffer list = TRY(PoolBuffer::Allocate(size));
  auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
  TRY(database->ExportPackageLists(database, handle, &size, header));
  return list;
}

}  // namespace

std::vector<EFI_HII_HANDLE> ListHiiHandles(uint8_t package_type) {
  const auto protocols = LocateHiiProtocols();
  if (!protocols) return {};
  const auto* database = protocols->database;
  size_t size = 0;
  database->ListPackageLists(database, package_type, nullptr, &size, nullptr);
  std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
  if (IsError(database->ListPackageLists(database, package_type, nullptr, &size, handles.data()))) {
    return {};
  }
  return handles;
}

Result<Ref<FormPackage>> GetFormsPackage(EFI_HII_HANDLE handle) {
  const PoolBuffer list = TRY(ExportPackageList(handle));
  return FormPackage::FromPackageList(list.bytes());
}

Result<EFI_HII_HANDLE> FindHiiHandleByPackageGuid(size_t index) {
  for (EFI_HII_HANDLE handle : ListHiiHandles()) {
    const auto list = ExportPackageList(handle);
    if (!list || ReadAt<Guid>(list->bytes()).value_or({}) != kRaidPackageListGuid) continue;
    if (index-- == 0) return handle;
  }
  return Error(EFI_NOT_FOUND);
}

Result<std::u16string> GetHandleDevicePathText(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = TRY(GetPackageListDriver(handle));
  const auto* path = TRY(RequireOn<EFI_DEVICE_PATH_PROTOCOL>(driver));
  const auto* converter = TRY(Require<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>());
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(path, false, false));
  if (!text) return Error(EFI_OUT_OF_RESOURCES);
  return std::u16string(text.get());
}

}  // namespace engine
