/*
 * Draws a tree node's header and shows or hides the nodes below it, while the keyboard walks the
 * tree in reading order. Child nodes are layers inside the child area, next to the title, so the
 * tree's shape is read from the layer hierarchy and no separate list is kept. Keys and layer
 * events end in SetExpanded, FocusNeighbour or Page; a focus change comes back through OnFocusIn,
 * which scrolls the enclosing list until the header is in view. With automatic height, the
 * layout's extent sets the node's height each time the child area is laid out.
 */
#include "gui/widgets/tree_node_container.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"
#include "gui/widgets/vertical_list_container.h"

namespace gui {
namespace {

using platform::Rect;

constexpr int kActionIconMargin = 5;
constexpr platform::Colour kFocusedHighlight = 0x55FFFFFF;
constexpr platform::Colour kHoverHighlight = 0x33FFFFFF;

// Measured from the header's top right corner. The icon lights up in the smaller one.
constexpr Rect kActionClickZone{-22, 1, 1, 24};
constexpr Rect kActionHoverZone{-14, 7, -4, 22};

template <typename View>
View* FindEnclosing(const CLayer& start) {
  // Starts at the parent, so a node that looks for its parent node never finds itself.
  for (const CLayer* layer = start.GetParent(); layer != nullptr; layer = layer->GetParent()) {
    if (View* view = ViewOf<View>(layer)) return view;
  }
  return nullptr;
}

// The first node that the focus can walk to, from `start` (which may be null) along its siblings.
CTreeNodeContainer* FindNode(const CLayer* start, Direction direction) {
  const auto next =
      direction == Direction::Forward ? &CLayer::GetNextSibling : &CLayer::GetPreviousSibling;
  for (const CLayer* layer = start; layer != nullptr; layer = (layer->*next)()) {
    auto* node = ViewOf<CTreeNodeContainer>(layer);
    // Passes over layers that are not nodes, such as the title, as well as disabled nodes and
    // those without height.
    if (node != nullptr && node->IsEnabled() && layer->GetHeight() != 0) return node;
  }
  return nullptr;
}

// The three flags change together: a hidden layer takes no pointer input and is positioned freely,
// a shown one the reverse.
void SetShown(CLayer& layer, bool shown) {
  layer.SetPointerTarget(shown);
  layer.SetFreePosition(!shown);
  layer.SetVisible(shown);
}

// Tells SetExpanded which children must stay hidden when their parent opens. A node counts as
// hidden as soon as it is disabled, another widget only in the Hidden state, and a plain layer not
// at all.
bool IsHiddenByState(const CLayer& layer) {
  const CWidget* widget = WidgetOf(&layer);
  if (widget == nullptr) return false;
  return widget->IsClass(CTreeNodeContainer::kClass) ? !widget->IsEnabled()
                                                     : widget->GetState() == WidgetState::Hidden;
}

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CLayer& parent)
    : CInteractiveWidget(parent),
      highlight_(GetLayer().AddLayer()),
      expander_(GetLayer().AddLayer()),
      action_icon_(GetLayer().AddLayer()),
      child_area_(GetPaddedLayer().AddLayer()),
      title_(child_area_.AddView<CTextView>()) {
  SetClassRecord(kClass);
  // Keeps the title and the child nodes, which live in the padded layer, in front of the
  // highlight.
  GetPaddedLayer().BringToFront();
  title_.SetTextSize(ScaledY(kDefaultTextSize));
  title_.SetVerticalAlignment(VerticalAlignment::Middle);
  CLayer& title = title_.GetLayer();
  title.SetForegroundColour(platform::kWhite);
  title.SetAutoWidth(true);
  title.SetHeight(kHeaderHeight);
  child_area_.SetLayout(layout_);
}

void CTreeNodeContainer::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& property : properties) ApplyOwnProperty(property);
  GetStyle().ApplyFontTo(title_);

  const LayoutMetrics& metrics = GetStyle().metrics;
  layout_->SetIndent(ScaledX(metrics.start.x));
  layout_->SetStart(ScaledY(metrics.start.y));
  layout_->SetSpacing(ScaledY(metrics.spacing.y));
  child_area_.Layout();

  // From here on each layout of the child area calls OnHeightChanged through laid_out_. The test
  // of the child area's own flag keeps a second call of ApplyProperties from subscribing again.
  if (GetLayer().GetAutoHeight() && !child_area_.GetAutoHeight()) {
    child_area_.SetAutoHeight(true);
    child_area_.Subscribe(laid_out_, kLaidOut);
  }
  // Called directly as well, because the layout above ran before the subscription existed on the
  // first call.
  OnHeightChanged();
  RefreshAppearance();
}

void CTreeNodeContainer::ApplyOwnProperty(const PropertyRecord& property) {
  CLayer& title = title_.GetLayer();
  switch (property.Id()) {
    case PropertyId::TitleHorizontalAlignment:
      return title.SetHorizontalAlignment(property.AsEnum<Alignment>());
    case PropertyId::TitleVerticalAlignment:
      return title.SetVerticalAlignment(property.AsEnum<Alignment>());
    case PropertyId::AutoSize:
      return title.SetAutoSize(property.AsFlag());
    case PropertyId::TextX:
      return title.SetX(property.AsInt());
    case PropertyId::Expandable:
      expandable_ = property.AsFlag();
      return;
    case PropertyId::ExpandedIconId:
      icons_.expanded = property.AsImageId();
      return;
    case PropertyId::CollapsedIconId:
      icons_.collapsed = property.AsImageId();
      return;
    case PropertyId::ActionIconId:
      icons_.action = property.AsImageId();
      return;
    case PropertyId::ActionIconIdHover:
      icons_.action_under_pointer = property.AsImageId();
      return;
    default:
      return;
  }
}

void CTreeNodeContainer::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  title_.SetText(GetValueText());
}

void CTreeNodeContainer::SetState(WidgetState state) {
  CWidget::SetState(state);
  const CTreeNodeContainer* parent = FindParentNode();
  // Needs the state set above, since IsEnabled is read here. A node without a parent node is at
  // the top of the tree and depends on its own state alone; any other also needs its parent to be
  // expanded.
  SetShown(GetLayer(), IsEnabled() && (parent == nullptr || parent->expanded_));
  Collapse();
}

// Touches the direct children only. Nested nodes keep their own expanded_ flag, so a branch that
// was open inside a collapsed node is open again when that node expands. The title is left out
// because it shares the child area with the nodes and has to stay visible.
void CTreeNodeContainer::SetExpanded(bool expanded) {
  expanded_ = expanded;
  for (CLayer& child : child_area_.Children()) {
    if (&child != &title_.GetLayer() && !IsHiddenByState(child)) SetShown(child, expanded);
  }
  RefreshAppearance();
}

void CTreeNodeContainer::Activate() {
  if (HasActiveItem()) Report(ItemEventCode::Commit, uint64_t{0});
}

void CTreeNodeContainer::RefreshAppearance() {
  const int width = GetPaddedLayer().GetWidth();
  highlight_.SetSize(width, kHeaderHeight);
  highlight_.SetFillColour(IsFocused() ? kFocusedHighlight : kHoverHighlight);
  highlight_.SetVisible(IsFocused() || IsHovered());

  // Without a collapsed icon the expanded one serves both states: with ids 7 and 0, a collapsed
  // node still shows 7.
  const uint16_t expander = expanded_ || icons_.collapsed == 0 ? icons_.expanded : icons_.collapsed;
  ShowIcon(expander_, expandable_ ? expander : 0);

  const uint16_t action = pointer_on_action_ ? icons_.action_under_pointer : icons_.action;
  // Both icons must be set, otherwise the action icon would vanish as the pointer reached it.
  const bool has_action = icons_.action != 0 && icons_.action_under_pointer != 0;
  ShowIcon(action_icon_, has_action && IsHovered() ? action : 0);
  // Has to follow ShowIcon, which gives the layer the width of its image. A width of 300 and an
  // icon of 16 put it at 279.
  action_icon_.SetX(width - action_icon_.GetWidth() - kActionIconMargin);
}

void CTreeNodeContainer::ShowIcon(CLayer& layer, uint16_t id) {
  layer.SetVisible(id != 0);
  if (id == 0) return;
  layer.SetImageById(GetStyle().image[Look::Normal].package, id);
  layer.SetImageVisible(true);
  const platform::Bitmap& icon = *layer.GetImage();
  layer.SetSize(icon.Width(), icon.Height());
  // Centres the icon on the header, not on the whole node, which may be much taller. An icon 15
  // high gets 11 - 7 = 4.
  layer.SetY(kHeaderHeight / 2 - icon.Height() / 2);
}

void CTreeNodeContainer::OnClick(const PointerInput& input) {
  if (input.x <= CTreeLayout::kExpanderWidth) {
    // The expander's column never activates the node, even when there is nothing to expand.
    if (expandable_) SetExpanded(!expanded_);
  } else if (kActionClickZone.Contains(input.x - GetPaddedLayer().GetWidth(), input.y)) {
    Activate();
  }
}

void CTreeNodeContainer::OnPointerOver(const PointerInput& input) {
  if (!IsEnabled()) return;
  CInteractiveWidget::OnPointerOver(input);
  const bool on_action = kActionHoverZone.Contains(input.x - GetPaddedLayer().GetWidth(), input.y);
  // Moves within the same zone cause no refresh; only crossing its border swaps the icon.
  if (std::exchange(pointer_on_action_, on_action) != on_action) RefreshAppearance();
}

void CTreeNodeContainer::OnPointerLeave(const PointerInput& input) {
  // Cleared first, so that a refresh during the base call no longer picks the icon for the
  // pointer.
  pointer_on_action_ = false;
  CInteractiveWidget::OnPointerLeave(input);
}

bool CTreeNodeContainer::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Right:
      if (!expandable_) return CWidget::OnAction(action);
      SetExpanded(action == EngineAction::Right);
      return true;
    case EngineAction::Up:
    case EngineAction::Down:
      FocusNeighbour(action == EngineAction::Up ? Direction::Backward : Direction::Forward);
      // The key counts as handled even when there is no neighbour to go to, so it does not leave
      // the tree at either end.
      return true;
    case EngineAction::PageUp:
    case EngineAction::PageDown:
      Page(action == EngineAction::PageUp ? Direction::Backward : Direction::Forward);
      return true;
    case EngineAction::Tab:
      return CWidget::OnAction(action);
    case EngineAction::Enter:
      Activate();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::OnFocusIn() {
  GetLayer().SetFocusChild(nullptr);  // The path to the focus ends here now.
  CInteractiveWidget::OnFocusIn();
  RevealHeader();
  if (HasActiveItem()) Report(ItemEventCode::RowFocus);
}

void CTreeNodeContainer::OnFocusOut() {
  CInteractiveWidget::OnFocusOut();
  if (HasActiveItem()) Report(ItemEventCode::RowFocus, kRowFocusLost);
}

void CTreeNodeContainer::HandleEvent(LayerEvent event) {
  switch (event) {
    case LayerEvent::Reordered:
      RelinkAmongSiblings();
      return GetLayer().PostEvent(event);
    case LayerEvent::Up:
      return FocusNeighbour(Direction::Backward);
    case LayerEvent::Down:
      return FocusNeighbour(Direction::Forward);
    case LayerEvent::RevealFocus:
    case LayerEvent::Tab:
      return GetLayer().PostEvent(event);
    case LayerEvent::CollapseAll:
    case LayerEvent::ExpandAll:
      // Collapsing may hide the node that has the focus, so the list's first visible item takes
      // it. Nested nodes fail this test, as they are not direct children of the scrolled layer.
      if (IsFirstInList()) GuiSetFocus(&GetLayer());
      return SetExpanded(event == LayerEvent::ExpandAll);
    case LayerEvent::FocusGained:
      return RecordFocusPath();
    default:
      return;
  }
}

void CTreeNodeContainer::OnWidthChanged() {
  const CLayer* parent = GetLayer().GetParent();
  if (parent == nullptr) return;
  // Leaves room for the expander's column, so the header's pieces are measured from this narrower
  // width.
  GetPaddedLayer().SetWidth(parent->GetWidth() - CTreeLayout::kExpanderWidth);
  child_area_.SetWidth(GetPaddedLayer().GetWidth());
  RefreshAppearance();
}

void CTreeNodeContainer::OnHeightChanged() {
  const int extent = layout_->GetExtent();
  if (!child_area_.GetAutoHeight()) {
    CPanel::OnHeightChanged();
    child_area_.SetHeight(GetPaddedLayer().GetHeight());
  } else if (std::exchange(applied_extent_, extent) != extent) {
    GetPaddedLayer().SetHeight(extent);
    child_area_.SetHeight(extent);
  }
}

CTreeNodeContainer* CTreeNodeContainer::FindParentNode() const {
  return FindEnclosing<CTreeNodeContainer>(GetLayer());
}

CVerticalListContainer* CTreeNodeContainer::FindList() const {
  return FindEnclosing<CVerticalListContainer>(GetLayer());
}

// Follows the order in which the rows appear. Take A, expanded with children B and C, followed by
// D: forward from A gives B, and from C, which has no next sibling, it climbs to A and finds D.
// Backward from D gives C, and from B it gives A. Returns null at either end of the tree.
CTreeNodeContainer* CTreeNodeContainer::FindNeighbour(Direction direction) const {
  if (direction == Direction::Backward) {
    CTreeNodeContainer* sibling = FindNode(GetLayer().GetPreviousSibling(), direction);
    return sibling != nullptr ? sibling->FindLastShownDescendant() : FindParentNode();
  }
  if (expandable_ && expanded_) {
    if (auto* child = FindNode(child_area_.GetFirstChild(), direction)) return child;
  }
  for (const CTreeNodeContainer* node = this; node != nullptr; node = node->FindParentNode()) {
    if (auto* sibling = FindNode(node->GetLayer().GetNextSibling(), direction)) return sibling;
  }
  return nullptr;
}

// The node itself when it shows none.
CTreeNodeContainer* CTreeNodeContainer::FindLastShownDescendant() {
  CTreeNodeContainer* node = this;
  while (node->expandable_ && node->expanded_) {
    CTreeNodeContainer* last = FindNode(node->child_area_.GetLastChild(), Direction::Backward);
    // An expanded node whose children are all disabled or hidden is itself the last row.
    if (last == nullptr) break;
    node = last;
  }
  return node;
}

bool CTreeNodeContainer::IsFirstInList() const {
  const CVerticalListContainer* list = FindList();
  if (list == nullptr) return false;
  for (const CLayer& item : list->GetScrolledLayer().Children()) {
    // The first visible item settles the answer, whether or not it is this node.
    if (item.GetVisible()) return &item == &GetLayer();
  }
  return false;
}

void CTreeNodeContainer::FocusNeighbour(Direction direction) const {
  if (const CTreeNodeContainer* node = FindNeighbour(direction)) GuiSetFocus(&node->GetLayer());
}

// Walks node by node, each revealing itself, until the list has scrolled by a page or to its end.
void CTreeNodeContainer::Page(Direction direction) {
  const CVerticalListContainer* list = FindList();
  if (list == nullptr) return;
  const CLayer& scrolled = list->GetScrolledLayer();
  const int start = scrolled.GetY();
  const int page = list->GetPaddedLayer().GetHeight();
  // How far the list can still scroll in this direction. With content of 500, a page of 200 and a
  // start of -250, that is 250 backward and 50 forward, so the loop below aims for 200 or 50.
  const int hidden =
      direction == Direction::Backward ? -start : scrolled.GetHeight() + start - page;

  const CTreeNodeContainer* node = this;
  while (std::abs(scrolled.GetY() - start) < std::min(hidden, page)) {
    node = node->FindNeighbour(direction);
    if (node == nullptr) return;
    GuiSetFocus(&node->GetLayer());
    // The loop's test reads the scroll offset, which RevealHeader changes from OnFocusIn. Pending
    // listeners must therefore run before the next round, or the walk could go too far.
    GetListenerList().DispatchPendingListeners();
  }
}

void CTreeNodeContainer::RevealHeader() const {
  CVerticalListContainer* list = FindList();
  if (list == nullptr) return;
  const Rect view = list->GetPaddedLayer().GetBounds();
  const int top = GetLayer().GetAbsoluteY();
  // Negative when the header ends below the view, positive when it starts above it, and 0 when it
  // fits. In a view from 100 to 300, a top of 290 gives -13 and a top of 80 gives 20. If the view
  // is shorter than the header, the header's top edge wins.
  const int shift = std::max(std::min(view.bottom - (top + kHeaderHeight), 0), view.top - top);
  const CLayer& scrolled = list->GetScrolledLayer();
  if (shift != 0) list->ScrollTo({scrolled.GetX(), scrolled.GetY() + shift});
}

}  // namespace gui
