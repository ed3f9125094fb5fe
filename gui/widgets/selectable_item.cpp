#include "gui/widgets/selectable_item.h"

namespace gui {

CSelectableItem::CSelectableItem(CLayer& parent) : CListItemLabel(parent, parent.GetWidth()) {
  SetActivateCallback([this] {
    if (HasActiveItem()) Report(ItemEventCode::Commit);
  });
}

bool CSelectableItem::OnAction(EngineAction action) {
  if (action == EngineAction::Tab) return false;  // The page moves on along the focus chain.
  if (action != EngineAction::Enter) return CWidget::OnAction(action);
  Activate();
  return true;
}

void CSelectableItem::OnFocusIn() {
  CWidget::OnFocusIn();
  RefreshAppearance();
}

}  // namespace gui
