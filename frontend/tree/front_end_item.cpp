#include "frontend/tree/front_end_item.h"

#include "frontend/tree/layout_node.h"

namespace frontend {
namespace {

using gui::ItemEventCode;

template <typename Handler, typename... Args>
bool CallIfSet(const Handler& handler, const Args&... args) {
  if (handler) handler(args...);
  return static_cast<bool>(handler);
}

bool TakesFocus(LayoutType type) {
  switch (type) {
    case LayoutType::IconButton:
    case LayoutType::TwoOptionSelector:
    case LayoutType::OptionList:
    case LayoutType::EditBox:
    case LayoutType::ComboBox:
    case LayoutType::SelectableItem:
    case LayoutType::ClockPanel:
    case LayoutType::ImageButton:
    case LayoutType::MarkerButton:
    case LayoutType::TreeNode:
      return true;
    default:
      return false;
  }
}

}  // namespace

gui::ItemValue FrontEndItem::GetNodeValueText() { return value ? value() : gui::ItemValue(); }

gui::ItemList FrontEndItem::BuildNodeItemList() { return list ? list() : gui::ItemList(); }

gui::WidgetState FrontEndItem::EvaluateNodeState() {
  if (shown && !shown()) return gui::WidgetState::Hidden;
  return enabled && !enabled() ? gui::WidgetState::Disabled : gui::WidgetState::Normal;
}

bool FrontEndItem::IsFocusable(const LayoutNode& node) const {
  return focusable.value_or(TakesFocus(node.type));
}

bool FrontEndItem::OnEvent(LayoutNode& node, gui::ItemEvent& event) {
  if (on_event && on_event(node, event)) return true;
  switch (event.code) {
    case ItemEventCode::Commit:
      return CallIfSet(on_commit, event.value);
    case ItemEventCode::Cancel:
      return CallIfSet(on_cancel);
    case ItemEventCode::Tick:
      return CallIfSet(on_tick);
    case ItemEventCode::PointerEntered:
    case ItemEventCode::PointerLeft:
      return CallIfSet(on_hover, event.code == ItemEventCode::PointerEntered);
    case ItemEventCode::FocusGained:
    case ItemEventCode::FocusLost:
      return CallIfSet(on_focus, event.code == ItemEventCode::FocusGained);
    case ItemEventCode::RowFocus:
      return CallIfSet(on_focus, event.value.AsNumber() != gui::kRowFocusLost);
    default:
      return false;
  }
}

}  // namespace frontend
