#pragma once

#include <cstdint>
#include <optional>

#include "gui/core/listener.h"
#include "gui/layouts/tree_layout.h"
#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"
#include "gui/widgets/navigation.h"

namespace gui {

class CVerticalListContainer;

// A node of a tree: a header (expander, title, and under the pointer an action icon) above the
// indented child nodes. Up and Down walk the visible nodes, Left and Right collapse and expand.
// Enter, or a click on the action icon, reports Commit with the value 0. The focus is reported as
// RowFocus.
class CTreeNodeContainer final : public CInteractiveWidget {
 public:
  static constexpr ViewClass kClass{"CTreeNodeContainer"};
  static constexpr int kHeaderHeight = 23;

  explicit CTreeNodeContainer(CLayer& parent);

  bool IsExpanded() const { return expanded_; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  // Collapses the node. A disabled node is hidden too.
  void SetState(WidgetState state) override;
  CLayer* GetContentLayer() override { return &child_area_; }
  bool HasDrawing() const override { return HasBox(); }
  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  void OnPointerOver(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void HandleEvent(LayerEvent event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // Ids in the package of the widget's normal image.
  struct Icons {
    uint16_t expanded = 0;
    uint16_t collapsed = 0;
    uint16_t action = 0;
    uint16_t action_under_pointer = 0;
  };

  void ApplyOwnProperty(const PropertyRecord& property);
  void SetExpanded(bool expanded);
  void ShowIcon(CLayer& layer, uint16_t id);

  CTreeNodeContainer* FindParentNode() const;
  CVerticalListContainer* FindList() const;
  CTreeNodeContainer* FindNeighbour(Direction direction) const;
  CTreeNodeContainer* FindLastShownDescendant();
  bool IsFirstInList() const;
  void FocusNeighbour(Direction direction) const;
  void Page(Direction direction);
  void RevealHeader() const;

  // The header's pieces are plain layers, so that a tall node never has pixels to repaint.
  CLayer& highlight_;
  CLayer& expander_;
  CLayer& action_icon_;
  CLayer& child_area_;
  CTextView& title_;  // The child area's first child.
  Ref<CTreeLayout> layout_ = MakeRef<CTreeLayout>();
  CListener laid_out_{[this] { OnHeightChanged(); }};
  std::optional<int> applied_extent_;
  Icons icons_;
  bool expandable_ = false;
  bool expanded_ = false;
  bool pointer_on_action_ = false;
};

}  // namespace gui
