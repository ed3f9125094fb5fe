// Logs who serves forms and POST, and what the form browser answers outside setup.

#include "platform/runtime/image_entry.h"
#include "protocols/post_control.h"
#include "protocols/post_manager.h"
#include "tests/support/post_task.h"
#include "uefi/form_browser2.h"

namespace {

void TakeCensus() {
  const std::vector<EFI_HANDLE> browsers = HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>();
  const bool ours = browsers == HandlesWith<POST_MANAGER_PROTOCOL>();
  tests::Say(u"browsers %d ours %d post control %d", browsers.size(), ours,
             HandlesWith<POST_CONTROL_PROTOCOL>().size());
  if (!ours) return;

  const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
  size_t size = 0;
  tests::Say(u"SendForm %r", browser->SendForm(browser, nullptr, 0, nullptr, 0, nullptr, nullptr));
  tests::Say(u"BrowserCallback %r",
             browser->BrowserCallback(browser, &size, nullptr, true, nullptr, nullptr));
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<TakeCensus>(); }
