// Runs the engine's form model on the real HII database, and logs what it finds.

#include "engine/blob/setup_data_blob.h"
#include "engine/ifr/expression.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_state.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/model/hii_packages.h"
#include "engine/model/loader.h"
#include "engine/variables/variable_cache.h"
#include "generated/forms/late_arrival_package.h"
#include "platform/firmware/firmware_files.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/post_task.h"
#include "uefi/hii_database.h"

namespace {

constexpr Guid kSetupDriverFile{"7C4B2E90-D615-4A3F-8B07-5E9A1C63D2F4"};

EFI_STATUS MapTheDriversBlob() {
  for (auto* volume : AllProtocols<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    const auto section =
        platform::ReadSection(*volume, kSetupDriverFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID);
    if (!section) continue;
    engine::MapSetupDataBlob(
        TRY(engine::ParseSetupDataBlob(section->bytes().subspan(sizeof(Guid)))));
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// Sets the questions that the package holds against those that the model has made of it.
void Report(EFI_HII_HANDLE handle) {
  const auto package = engine::GetFormsPackage(handle);
  if (!package) return tests::Say(u"refused %r", package.status());
  const engine::Opcode form_set = (*package)->First();
  size_t published = 0;
  for (const engine::Opcode opcode : form_set.Descendants()) {
    published += engine::IsQuestion(opcode.code()) ? 1 : 0;
  }
  size_t loaded = 0;
  size_t hidden = 0;
  size_t failed = 0;
  for (const auto& page : engine::AllPages()) {
    if (page->handle != handle) continue;
    for (const engine::ControlRecord& control : page->controls) {
      loaded += engine::IsQuestion(control.opcode().code()) ? 1 : 0;
      hidden += engine::GetControlState(control) == engine::ControlState::Suppressed ? 1 : 0;
      failed += engine::EvaluateExpression(control, control.condition()) ? 0 : 1;
    }
  }
  tests::Say(u"form set %g class %g published %d loaded %d hidden %d failed %d",
             form_set.As<EFI_IFR_FORM_SET>().FormSetGuid,
             form_set.As<Guid>(sizeof(EFI_IFR_FORM_SET)), published, loaded, hidden, failed);
}

void ReportLateArrival(const char16_t* step) {
  const bool changed = engine::ApplyPackageNotifications();
  const auto page = engine::FindFormSetByGuid(forms::late_arrival::kFormSetGuid);
  tests::Say(u"%s changed %d page %d of %d", step, changed, page.value_or(0), engine::PageCount());
}

void ComeAndGo() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const auto* list =
      reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::late_arrival::kPackageList);
  EFI_HII_HANDLE handle = nullptr;
  database->NewPackageList(database, list, nullptr, &handle);
  ReportLateArrival(u"added");
  database->UpdatePackageList(database, handle, list);
  ReportLateArrival(u"updated");
  database->RemovePackageList(database, handle);
  ReportLateArrival(u"removed");
}

void Inspect() {
  tests::Say(u"blob %r", MapTheDriversBlob());
  tests::Say(u"database %r", engine::LoadFormSetDatabase());
  tests::Say(u"cache %r", engine::LoadVariableCache());
  for (EFI_HII_HANDLE handle : engine::ListHiiHandles(EFI_HII_PACKAGE_FORMS)) Report(handle);
  engine::ApplyPackageNotifications();
  ComeAndGo();
  engine::FreeFormSetDatabase();
  tests::Say(u"inspected");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Inspect>(); }
