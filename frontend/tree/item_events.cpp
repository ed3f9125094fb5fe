#include "frontend/tree/item_events.h"

#include "frontend/tree/shown_page.h"

namespace frontend {

void OnItemEvent(gui::ItemContext* context, gui::ItemEvent& event) {
  if (context == nullptr) return;
  const Ref<LayoutNode> node(static_cast<LayoutNode*>(context));
  const Ref<ItemDescriptor> descriptor = node->descriptor;
  if (descriptor && descriptor->OnEvent(*node, event)) {
    event.handled = true;
  } else if (event.code == gui::ItemEventCode::FocusedItem) {
    SetMainPageFocus(static_cast<LayoutNode*>(event.focused_item));
  }
}

}  // namespace frontend
