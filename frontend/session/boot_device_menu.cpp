#include "frontend/session/boot_device_menu.h"

#include "boot/flow/boot_flow_state.h"
#include "boot/launch/launch.h"
#include "boot/options/boot_menu_items.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "frontend/bridge/special_actions.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/session/display.h"
#include "frontend/session/loading_page.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

// Without a choice the menu names its first listed item, which is the first enabled entry. The
// focus starts on the item at `focused`, counted among the items shown; the item chosen is returned
// counted the same way.
uint16_t ShowBootDevicePopup(uint16_t focused) {
  std::vector<PostMenuItem> items = boot::BuildBootMenuItems();
  uint16_t selected = focused;
  ShowPlainBackdrop();
  GuiShowPostMenu(nullptr, Raw(StringId::SelectBootDevice), Raw(StringId::BootMenuLegend),
                  items.data(), items.size(), &selected);
  engine::State().setup_requested = selected == items.size() - 1;
  boot::FlowState().boot_menu_selection = selected;
  return ShownPositionOf(items, selected);
}

}  // namespace

void RunPostBootMenu() {
  // An entry that could not start leaves the focus on its row, for the user to see which it was.
  for (uint16_t focused = 0;;) {
    focused = ShowBootDevicePopup(focused);
    ShowLoadingPage();
    boot::FlowState().selection_not_started = false;
    {
      const ScopedLaunch launch;
      engine::CallHooks(engine::HOOK_BOOT_MENU_LAUNCH, boot::BootSelectedThenRemaining);
    }
    if (engine::State().setup_requested || !boot::FlowState().selection_not_started) return;
    TellBootEntryNotStarted(boot::FlowState().boot_menu_selection);
  }
}

}  // namespace frontend
