#pragma once

// Every screen of setup is a page tree: one node for each visible item. Page code changes what the
// nodes stand for and raises their refresh level; only ApplyNodeChanges touches the widgets.

#include <type_traits>
#include <vector>

#include "frontend/tree/item_descriptor.h"
#include "gui/core/property.h"

namespace gui {
class CLayer;
}

namespace frontend {

// Names a node by an enumerator of its page's own enum. Equal numbers of two enums differ.
class NodeId {
 public:
  constexpr NodeId() = default;
  template <typename Enum>
  requires std::is_enum_v<Enum>
  constexpr NodeId(Enum name) : family_(&kFamily<Enum>), number_(static_cast<uint32_t>(name)) {}

  // For the n-th of several like nodes: NodeId(Node::FanRow)[n].
  constexpr NodeId operator[](size_t index) const {
    NodeId id = *this;
    id.index_ = static_cast<uint32_t>(index);
    return id;
  }

  friend constexpr bool operator==(const NodeId&, const NodeId&) = default;

 private:
  template <typename Enum>
  static constexpr char kFamily = 0;

  const char* family_ = nullptr;
  uint32_t number_ = 0;
  uint32_t index_ = 0;
};

// Which class of widget shows a node.
enum class LayoutType : uint16_t {
  TextLabel,
  IconButton,
  TwoOptionSelector,
  OptionList,
  ImageView,
  EditBox,
  BareLayer,  // No widget: a layer of the screen's size that only holds its children.
  ComboBox,
  DialGauge,
  DateControl,
  TimeControl,
  ValueBar,
  SelectableItem,
  WrapEditBox,
  ClockPanel,
  GraphView,
  LabeledImage,
  Separator,
  AnimatedImage,
  ToggleSwitch,
  ImageButton,
  MarkerButton,
  PageContainer,
  VerticalList,
  HorizontalList,
  RowContainer,
  SlidingPanel,
  ReorderPanel,
  ReorderList,
  TreeNode,
  FanCurveChart,
  PopupContainer,
  SetupPageContainer,
};

// How much of a node's widget is out of date. Each level includes those before it.
enum class RefreshLevel : uint8_t { Clean, State, Value, Items, Rebuild };

// A parent owns its children, and a page its root. A node that is destroyed or unlinked takes its
// widgets off the screen. Keep any other node in a WeakRef.
class LayoutNode final : public gui::ItemContext {
 public:
  explicit LayoutNode(LayoutType layout_type, NodeId node_id = {})
      : type(layout_type), id(node_id) {}
  ~LayoutNode() override;

  LayoutNode* parent() const { return parent_; }
  const std::vector<Ref<LayoutNode>>& children() const { return children_; }
  LayoutNode& root();

  // The widget of a child that joins a shown page is made by the next ApplyNodeChanges, behind
  // those of its siblings.
  LayoutNode& AppendChildNode(Ref<LayoutNode> child);
  void UnlinkChildNode(LayoutNode& child);
  void RemoveChildren();

  // Among the descendants, depth first; null when there is none.
  LayoutNode* FindNodeById(NodeId wanted) const;

  // Never lowers the level.
  void Raise(RefreshLevel level) { refresh = level > refresh ? level : refresh; }

  // Both are null until the node is realised.
  gui::CWidget* widget() const;
  gui::CLayer* layer() const;

  // The widget as the class that `type` makes.
  template <typename Widget>
  Widget* WidgetAs() const {
    return static_cast<Widget*>(widget());
  }

  bool WantsPasswordCommit() const override {
    return descriptor && descriptor->WantsPasswordCommit();
  }

  const LayoutType type;
  NodeId id;
  // Null for a node that only decorates or groups.
  Ref<ItemDescriptor> descriptor;
  // In screen pixels; see BuildPropertyList.
  gui::PropertyList properties;
  // None when the widget shows no value.
  gui::ValueKind value_kind = gui::ValueKind::None;
  bool has_item_list = false;
  bool reports_events = false;
  // Of a page's root: the on-screen keyboard makes way while the page is shown.
  bool hides_keyboard = false;

  // Out of sight, and passed over by realisation and refreshes; see SetDormant.
  bool dormant = false;
  // Called when the node's page has been shown and its wanted item focused, if there was one.
  void (*on_page_shown)() = nullptr;

  RefreshLevel refresh = RefreshLevel::Items;
  // What the widget was last given.
  gui::ItemValue shown_value;
  gui::WidgetState shown_state = gui::WidgetState::Normal;

 private:
  friend void RealizePageTree(LayoutNode& node);
  friend void UnrealizePageTree(LayoutNode& node);

  LayoutNode* parent_ = nullptr;
  std::vector<Ref<LayoutNode>> children_;
  WeakRef<gui::CLayer> layer_;
};

// On a low screen it is rounded up, as small letters cannot spare a pixel.
int ScaledTextSize(int authored);

// Appends properties that were authored for 1024 x 768, with their lengths scaled to the screen.
void BuildPropertyList(gui::PropertyList& list, gui::Properties authored);

}  // namespace frontend
