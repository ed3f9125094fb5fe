#include "engine/model/package_notifications.h"

#include <algorithm>

#include "base/owners.h"
#include "base/resident.h"
#include "engine/hii/protocols.h"
#include "engine/hii/string_cache.h"
#include "engine/hii/strings.h"
#include "uefi/hii_database.h"

namespace engine {
namespace {

struct Unregister {
  void operator()(EFI_HANDLE registration) const {
    database->UnregisterPackageNotify(database, registration);
  }

  const EFI_HII_DATABASE_PROTOCOL* database;
};

struct NotificationQueue {
  // Drivers change packages from their event handlers too, so this is touched only at TPL_NOTIFY.
  std::vector<EFI_HII_HANDLE> handles;
  std::vector<std::unique_ptr<void, Unregister>> registrations;
};

NotificationQueue& Queue() { return Resident<NotificationQueue>(); }

EFI_STATUS EFIAPI OnFormPackageNotify(uint8_t /*package_type*/, const Guid* /*package_guid*/,
                                      const EFI_HII_PACKAGE_HEADER* /*package*/,
                                      EFI_HII_HANDLE handle,
                                      EFI_HII_DATABASE_NOTIFY_TYPE /*notify_type*/) {
  const ScopedTpl lock(TPL_NOTIFY);
  auto& handles = Queue().handles;
  if (std::find(handles.begin(), handles.end(), handle) == handles.end()) handles.push_back(handle);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS RegisterPackageNotifications() {
  const auto* database = TRY(LocateHiiProtocols()).database;
  NotificationQueue& queue = Queue();
  for (const auto type : {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                          EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = database->RegisterPackageNotify(
        database, EFI_HII_PACKAGE_FORMS, nullptr, OnFormPackageNotify, type, &registration);
    if (IsError(status)) {
      UnregisterPackageNotifications();
      return status;
    }
    queue.registrations.emplace_back(registration, Unregister{database});
  }
  return EFI_SUCCESS;
}

void UnregisterPackageNotifications() {
  Queue().registrations.clear();
  DiscardPackageNotifications();
}

bool HasPackageNotifications() { return !Queue().handles.empty(); }

std::vector<EFI_HII_HANDLE> TakePackageNotifications() {
  if (!HasPackageNotifications()) return {};
  // A changed package list may have new strings, under a handle that another list had.
  ForgetHiiStrings();
  std::vector<EFI_HII_HANDLE> handles;
  {
    const ScopedTpl lock(TPL_NOTIFY);
    handles = std::exchange(Queue().handles, {});
  }
  for (const EFI_HII_HANDLE handle : handles) CheckHeldTexts(handle);
  return handles;
}

}  // namespace engine
