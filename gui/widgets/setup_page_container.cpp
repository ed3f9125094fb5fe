#include "gui/widgets/setup_page_container.h"

#include <utility>

#include "gui/widgets/horizontal_list_container.h"

namespace gui {

CKestoSetupPageContainer::CKestoSetupPageContainer(CLayer& parent) : CPageContainer(parent) {
  SetClassRecord(kClass);
}

void CKestoSetupPageContainer::HandleEvent(LayerEvent event) {
  CLayer& layer = GetLayer();
  if (layer.GetParent() == nullptr) return;
  switch (event) {
    case LayerEvent::Left:
      return SteerTabs(EngineAction::Left);
    case LayerEvent::Right:
      return SteerTabs(EngineAction::Right);
    case LayerEvent::Tab:
      return layer.PostEvent(event);
    case LayerEvent::FocusGained:
      RecordFocusPath();
      layer.UpdateSelection();
      return ReportFocusedItem();
    default:
      return;
  }
}

void CKestoSetupPageContainer::SteerTabs(EngineAction action) {
  // Tabs that do not wrap hand Left straight back.
  if (std::exchange(steering_tabs_, true)) return;
  for (const CLayer& child : GetLayer().Children()) {
    if (auto* tabs = ViewOf<CHorizontalListContainer>(&child)) {
      tabs->OnAction(action);
      break;
    }
  }
  steering_tabs_ = false;
}

void CKestoSetupPageContainer::ReportFocusedItem() {
  const CLayer* page = GetLayer().GetFocusChild();
  if (ViewOf<CPageContainer>(page) == nullptr) return;

  const CLayer* deepest = page->GetFocusChild();
  while (deepest != nullptr && deepest->GetFocusChild() != nullptr) {
    deepest = deepest->GetFocusChild();
  }
  if (const CWidget* focused = WidgetOf(deepest)) {
    ItemEvent event{.code = ItemEventCode::FocusedItem,
                    .focused_item = focused->GetCallbackContext()};
    Report(event);
  }
}

}  // namespace gui
