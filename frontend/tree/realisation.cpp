#include "frontend/tree/realisation.h"

#include <algorithm>

#include "frontend/tree/item_events.h"
#include "frontend/tree/shown_page.h"
#include "frontend/tree/widget_factory.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/vertical_list_container.h"

namespace frontend {
namespace {

enum class FocusEntries : bool { Keep, Enter };

gui::CLayer* ParentLayerOf(const LayoutNode& node) {
  const LayoutNode* parent = node.parent();
  if (parent == nullptr) return &gui::GetRootView().GetLayer();
  return parent->widget() != nullptr ? parent->widget()->GetContentLayer() : parent->layer();
}

// Without a pause, a long list would place all its rows again for each row that changes.
gui::CLayer* ListLayerOf(const LayoutNode& node) {
  const auto* list = gui::ViewOf<gui::CVerticalListContainer>(node.layer());
  return list != nullptr ? &list->GetScrolledLayer() : nullptr;
}

void BindNodeWidget(LayoutNode& node, gui::CWidget& widget) {
  widget.SetCallbackContext(&node);
  if (!node.properties.empty()) widget.ApplyProperties(node.properties);
  if (node.reports_events) widget.SetCallback(OnItemEvent);
}

void UpdateNodeValueText(LayoutNode& node, gui::CWidget& widget) {
  if (node.value_kind == gui::ValueKind::None || !node.descriptor) return;
  node.shown_value = node.descriptor->GetNodeValueText();
  widget.SetValueKind(node.value_kind);
  widget.Bind(node.shown_value);
}

void UpdateNodeItems(LayoutNode& node, gui::CWidget& widget) {
  if (!node.descriptor) return;
  if (node.has_item_list) widget.SetItemList(node.descriptor->BuildNodeItemList());
  UpdateNodeValueText(node, widget);
  widget.SetFocusable(node.descriptor->IsFocusable(node));
}

void UpdateNodeState(LayoutNode& node, gui::CWidget& widget) {
  gui::WidgetState state =
      node.parent() != nullptr ? node.parent()->shown_state : gui::WidgetState::Normal;
  if (node.descriptor && state != gui::WidgetState::Hidden)
    state = std::max(state, node.descriptor->EvaluateNodeState());
  if (std::exchange(node.shown_state, state) != state) {
    for (const Ref<LayoutNode>& child : node.children()) child->Raise(RefreshLevel::State);
  }
  widget.SetState(state);
}

void UpdateWidget(LayoutNode& node, FocusEntries entries) {
  const RefreshLevel level = std::exchange(node.refresh, RefreshLevel::Clean);
  if (level == RefreshLevel::Clean && entries == FocusEntries::Keep) return;
  const Ref<gui::CWidget> widget = node.widget();
  if (!widget) return;
  if (level == RefreshLevel::Items) UpdateNodeItems(node, *widget);
  if (level == RefreshLevel::Value) UpdateNodeValueText(node, *widget);
  if (level != RefreshLevel::Clean) UpdateNodeState(node, *widget);
  // A page that lies beneath the shown one must not take its keys.
  if (entries == FocusEntries::Enter || IsOnShownPage(node)) widget->UpdateFocusEntry();
}

void Apply(LayoutNode& node, FocusEntries entries) {
  if (node.dormant) return;
  const Ref<LayoutNode> keep(&node);
  if (node.refresh == RefreshLevel::Rebuild) {
    gui::GuiClearHover();
    UnrealizePageTree(node);
  }
  if (node.layer() == nullptr) RealizePageTree(node);
  UpdateWidget(node, entries);
  const gui::CLayer::LayoutPause pause(ListLayerOf(node));
  // By index: a descriptor may call a driver, and that may change the page.
  for (size_t i = 0; i < node.children().size(); ++i) Apply(*node.children()[i], entries);
}

}  // namespace

void RealizePageTree(LayoutNode& node) {
  if (node.dormant) return;
  if (node.layer() == nullptr) {
    gui::CLayer* parent = ParentLayerOf(node);
    if (parent == nullptr) return;
    node.layer_ = &CreateWidget(node.type, *parent);
    node.refresh = RefreshLevel::Items;
    if (gui::CWidget* widget = node.widget()) BindNodeWidget(node, *widget);
  }
  const gui::CLayer::LayoutPause pause(ListLayerOf(node));
  for (const Ref<LayoutNode>& child : node.children()) RealizePageTree(*child);
}

// The descendants' layers leave the scene with the node's, which clears their weak references.
void UnrealizePageTree(LayoutNode& node) {
  gui::CLayer* layer = node.layer();
  node.layer_.reset();
  if (layer != nullptr && layer->GetParent() != nullptr) layer->GetParent()->RemoveChild(*layer);
}

void ApplyNodeChanges(LayoutNode& node) {
  // Realising a whole page would put it in front of the shown one.
  if (node.root().layer() != nullptr) Apply(node, FocusEntries::Keep);
}

void ApplyNodeChangesAndEnterFocusChain(LayoutNode& node) { Apply(node, FocusEntries::Enter); }

void RefreshPageValues(LayoutNode& node) {
  const bool has_value = node.value_kind != gui::ValueKind::None;
  node.Raise(node.has_item_list ? RefreshLevel::Items
             : has_value        ? RefreshLevel::Value
                                : RefreshLevel::State);
  for (const Ref<LayoutNode>& child : node.children()) RefreshPageValues(*child);
}

void SetDormant(LayoutNode& node, bool dormant) {
  node.dormant = dormant;
  if (node.layer() != nullptr) node.layer()->SetVisible(!dormant);
}

void RefreshNow(LayoutNode* node) {
  if (node == nullptr) return;
  RefreshPageValues(*node);
  ApplyNodeChanges(*node);
}

}  // namespace frontend
