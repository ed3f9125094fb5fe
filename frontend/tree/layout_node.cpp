#include "frontend/tree/layout_node.h"

#include <algorithm>

#include "frontend/tree/realisation.h"
#include "gui/core/front_end.h"
#include "gui/scene/layer.h"

namespace frontend {
namespace {

using gui::PropertyId;

gui::PropertyRecord Scaled(const gui::PropertyRecord& authored) {
  const int length = authored.AsInt();
  switch (authored.Id()) {
    case PropertyId::X:
    case PropertyId::Width:
    case PropertyId::MarginX:
    case PropertyId::TextX:
    case PropertyId::TextRightInset:
    case PropertyId::ButtonWidth:
    case PropertyId::ChartWidth:
    case PropertyId::PlotX:
    case PropertyId::LabelX:
    case PropertyId::DropButtonWidth:
    case PropertyId::FieldWidth:
      return {authored.Id(), gui::ScaledX(length)};
    case PropertyId::Y:
    case PropertyId::Height:
    case PropertyId::MarginY:
    case PropertyId::ChartHeight:
    case PropertyId::PlotY:
    case PropertyId::FixedHeight:
    case PropertyId::LabelY:
    case PropertyId::DropButtonHeight:
    case PropertyId::FieldHeight:
      return {authored.Id(), gui::ScaledY(length)};
    case PropertyId::TextSize:
      return {authored.Id(), ScaledTextSize(length)};
    case PropertyId::IconSize:  // Square, and has to fit both ways.
      return {authored.Id(), std::min(gui::ScaledX(length), gui::ScaledY(length))};
    default:
      return authored;
  }
}

}  // namespace

LayoutNode::~LayoutNode() {
  UnrealizePageTree(*this);
  RemoveChildren();
}

LayoutNode& LayoutNode::root() { return parent_ != nullptr ? parent_->root() : *this; }

LayoutNode& LayoutNode::AppendChildNode(Ref<LayoutNode> child) {
  child->parent_ = this;
  return *children_.emplace_back(std::move(child));
}

void LayoutNode::UnlinkChildNode(LayoutNode& child) {
  if (child.parent_ != this) return;
  const Ref<LayoutNode> keep(&child);
  child.parent_ = nullptr;
  std::erase(children_, keep);
  UnrealizePageTree(child);
}

void LayoutNode::RemoveChildren() {
  for (const Ref<LayoutNode>& child : std::exchange(children_, {})) {
    child->parent_ = nullptr;
    UnrealizePageTree(*child);
  }
}

LayoutNode* LayoutNode::FindNodeById(NodeId wanted) const {
  for (const Ref<LayoutNode>& child : children_) {
    if (child->id == wanted) return child.get();
    if (LayoutNode* found = child->FindNodeById(wanted)) return found;
  }
  return nullptr;
}

gui::CWidget* LayoutNode::widget() const { return gui::WidgetOf(layer()); }

gui::CLayer* LayoutNode::layer() const { return layer_.get(); }

int ScaledTextSize(int authored) {
  const int scaled = gui::ScaledY(authored);
  return scaled < authored ? scaled + 1 : scaled;
}

void BuildPropertyList(gui::PropertyList& list, gui::Properties authored) {
  for (const gui::PropertyRecord& property : authored) list.push_back(Scaled(property));
}

}  // namespace frontend
