#include "utilities/pages/utility_page.h"

#include "base/owners.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"

namespace utilities {

using namespace frontend;

ReturnPoint::ReturnPoint() : page_(MainPage()), focus_(MainPageFocus()) {}

bool ReturnPoint::Restore() const {
  SetMainPage(page_.get(), focus_.get());
  ShowMainPage();
  return static_cast<bool>(page_);
}

void RunPageLoop(LayoutNode& page, LayoutNode* focus) {
  const ScopedValue no_popup(PopupActive(), false);
  ShowPage(page, focus);
  gui::GuiApplication& application = gui::GetGuiApplication();
  application.ForgetButton1();
  application.RunModalLoop();
  application.SetModalCloseFlag(false);
}

void EndPageLoop() { gui::GetGuiApplication().SetModalCloseFlag(); }

void KeepFocus() {
  if (ShownPage() == MainPage()) SetMainPageFocus(FocusedNode());
}

bool AskYesNo(StringId title, StringId question) {
  return ShowMessageBoxByIds(title, question, BoxType::YesNo) == kChoiceOk;
}

StringId SaveFailureText(SaveResult result) {
  switch (result) {
    case SaveResult::Unsupported:
      return StringId::UsbFormatUnsupported;
    case SaveResult::Full:
      return StringId::UsbOutOfResources;
    case SaveResult::WriteProtected:
      return StringId::UsbWriteProtected;
    case SaveResult::Removed:
      return StringId::UsbRemoved;
    case SaveResult::Saved:
    case SaveResult::Unreachable:
      break;
  }
  return StringId::UsbUnreachable;
}

}  // namespace utilities
