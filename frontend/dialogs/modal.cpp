#include "frontend/dialogs/modal.h"

#include "base/owners.h"
#include "frontend/tree/shown_page.h"
#include "gui/core/application.h"

namespace frontend {

void RunPopup(LayoutNode& page, LayoutNode* focus) {
  const Ref<LayoutNode> keep(&page);
  const ScopedValue active(PopupActive(), true);
  ShowPage(page, focus);
  gui::GuiApplication& application = gui::GetGuiApplication();
  application.ForgetButton1();
  application.RunModalLoop();
  // A pop-up around this one goes on.
  application.SetModalCloseFlag(false);
}

void RunDialog(LayoutNode& page, LayoutNode* focus) {
  const WeakRef<LayoutNode> covered(ShownPage());
  RunPopup(page, focus);
  // The loop of a pop-up that is still running needs its page back.
  if (covered && (PopupActive() || MainPage() == nullptr)) {
    ShowPage(*covered);
  } else {
    ShowMainPage();
  }
}

}  // namespace frontend
