// Stands for another vendor's driver that shows its own form set through the form browser, twice,
// and logs what each showing returned.

#include "generated/forms/sent_forms.h"

#include "generated/forms/sent_forms_package.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/post_task.h"
#include "uefi/form_browser2.h"
#include "uefi/hii_database.h"

namespace {

using tests::Say;

EFI_HII_HANDLE RegisterForms() {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE forms = nullptr;
  const void* list = std::data(forms::sent_forms::kPackageList);
  database->NewPackageList(database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list), nullptr,
                           &forms);
  return forms;
}

void SendForms() {
  const EFI_HII_HANDLE forms = RegisterForms();
  const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
  for (int showing = 1; showing <= 2; ++showing) {
    Say(u"sending %d", showing);
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    const EFI_STATUS status = browser->SendForm(
        browser, &forms, 1, &forms::sent_forms::kFormSetGuid, 0, nullptr, &request);
    Say(u"sent %d %r request %d", showing, status, request);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<SendForms>(); }
