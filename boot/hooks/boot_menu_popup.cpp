#include "boot/hooks/boot_menu_popup.h"

#include "boot/flow/flow_table.h"
#include "boot/options/boot_menu_items.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "textui/layout/geometry.h"
#include "textui/screen/screen.h"

namespace boot {

EFI_STATUS RunBootMenuPopup() {
  const auto* post_manager = TRY(Require<POST_MANAGER_PROTOCOL>());
  textui::ClearScreen();
  textui::InitScreenGeometry();

  std::vector<PostMenuItem> items = BuildBootMenuItems();
  uint16_t selected = 0;
  const EFI_STATUS status = post_manager->ShowPostMenu(
      engine::State().hii_handle, Raw(StringId::SelectBootDevice), Raw(StringId::BootMenuLegend),
      items.data(), items.size(), &selected);
  if (status == EFI_ABORTED) engine::CallHooks(engine::HOOK_PROCEED_TO_BOOT);

  if (IsError(status)) {
    FlowState().boot_menu_selection = 0;
  } else if (selected == items.size() - 1) {
    engine::State().setup_requested = true;
  } else {
    FlowState().boot_menu_selection = selected;
  }
  return WriteBootFlowCode(BootFlowCode::Normal);
}

}  // namespace boot
