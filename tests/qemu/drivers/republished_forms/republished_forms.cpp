// Stands for a network driver that learns of its link while setup shows its form: it publishes
// "Link Settings", and then, every two seconds, publishes it again with VLAN read-only and writable
// in turn.

#include "base/resident.h"
#include "base/services.h"
#include "generated/forms/link_settings_locked_package.h"
#include "generated/forms/link_settings_package.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/post_task.h"
#include "uefi/hii_database.h"

namespace {

constexpr uint64_t kPeriod100ns = 20'000'000;
constexpr int kMostRepublishings = 120;

struct Republisher {
  EFI_HII_HANDLE handle = nullptr;
  int count = 0;
};

const EFI_HII_PACKAGE_LIST_HEADER* AsList(const void* bytes) {
  return static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes);
}

void EFIAPI Republish(EFI_EVENT event, void* /*context*/) {
  Republisher& republisher = Resident<Republisher>();
  if (++republisher.count > kMostRepublishings) {
    Boot().SetTimer(event, TimerCancel, 0);
    return;
  }
  const bool locked = republisher.count % 2 == 1;
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const EFI_STATUS status = database->UpdatePackageList(
      database, republisher.handle,
      AsList(locked ? std::data(forms::link_settings_locked::kPackageList)
                    : std::data(forms::link_settings::kPackageList)));
  tests::Say(u"republished %d %r", republisher.count, status);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  for (const auto& variable : forms::link_settings::kVariables) {
    auto* guid = const_cast<Guid*>(&variable.guid);
    size_t size = 0;
    if (Runtime().GetVariable(variable.name, guid, nullptr, &size, nullptr) != EFI_NOT_FOUND)
      continue;
    TRY(Runtime().SetVariable(variable.name, guid, variable.attributes,
                              variable.standard_defaults.size(),
                              const_cast<uint8_t*>(variable.standard_defaults.data())));
  }
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  TRY(database->NewPackageList(database, AsList(std::data(forms::link_settings::kPackageList)),
                               nullptr, &Resident<Republisher>().handle));
  EFI_EVENT timer = nullptr;
  TRY(Boot().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Republish, nullptr, &timer));
  return Boot().SetTimer(timer, TimerPeriodic, kPeriod100ns);
}
