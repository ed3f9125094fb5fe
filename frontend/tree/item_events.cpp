#include "frontend/tree/item_events.h"

#include "frontend/actions/hot_keys.h"
#include "frontend/tree/shown_page.h"
#include "gui/core/application.h"

namespace frontend {
namespace {

// Function keys have no action of their own.
bool IsKey(gui::ItemEventCode code) {
  return code == gui::KeyEventCode(EngineAction::None) || code == gui::ItemEventCode::Cancel;
}

}  // namespace

void OnItemEvent(gui::ItemContext* context, gui::ItemEvent& event) {
  if (context == nullptr) return;
  const Ref<LayoutNode> node(static_cast<LayoutNode*>(context));
  const Ref<ItemDescriptor> descriptor = node->descriptor;
  if (descriptor && descriptor->OnEvent(*node, event)) {
    event.handled = true;
  } else if (event.code == gui::ItemEventCode::FocusedItem) {
    SetMainPageFocus(static_cast<LayoutNode*>(event.focused_item));
  } else if (node->parent() == nullptr && IsKey(event.code)) {
    // A key is offered to every container on its way up, and to the page's root last.
    event.handled = true;
    DispatchHotKey(KeyRecord(gui::GetGuiApplication().GetKeyRecord()));
  }
}

}  // namespace frontend
