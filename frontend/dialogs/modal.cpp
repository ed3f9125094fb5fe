#include "frontend/dialogs/modal.h"

#include "base/owners.h"
#include "frontend/session/launcher.h"
#include "frontend/tree/shown_page.h"
#include "gui/core/application.h"

namespace frontend {

void RunPopup(LayoutNode& page, LayoutNode* focus, EarlyInput early) {
  const Ref<LayoutNode> keep(&page);
  const ScopedValue active(PopupActive(), true);
  ShowPage(page, focus);
  gui::GuiApplication& application = gui::GetGuiApplication();
  application.ForgetButton1();
  if (early == EarlyInput::Dropped) {
    // The first frame goes out before the queues are emptied: whatever comes after it was meant
    // for this page.
    DrawNow();
    application.DiscardInput();
  }
  application.RunModalLoop();
  // A pop-up around this one goes on.
  application.SetModalCloseFlag(false);
}

void RunDialog(LayoutNode& page, LayoutNode* focus, EarlyInput early) {
  const WeakRef<LayoutNode> covered(ShownPage());
  RunPopup(page, focus, early);
  // The loop of a pop-up that is still running needs its page back.
  if (covered && (PopupActive() || MainPage() == nullptr)) {
    ShowPage(*covered);
  } else {
    ShowMainPage();
  }
}

}  // namespace frontend
