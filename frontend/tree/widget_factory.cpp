#include "frontend/tree/widget_factory.h"

#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/page_container_variant.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/selectable_item.h"
#include "gui/widgets/setup_page_container.h"
#include "gui/widgets/text_label.h"
#include "gui/widgets/tree_node_container.h"
#include "gui/widgets/vertical_list_container.h"

namespace frontend {
namespace {

template <typename Widget>
gui::CLayer& Make(gui::CLayer& parent) {
  return parent.AddView<Widget>().GetLayer();
}

gui::CLayer& MakeBareLayer(gui::CLayer& parent) {
  const gui::CLayer& screen = gui::GetRootView().GetScreenLayer();
  gui::CLayer& layer = parent.AddLayer();
  layer.SetSize(screen.GetWidth(), screen.GetHeight());
  return layer;
}

}  // namespace

gui::CLayer& CreateWidget(LayoutType type, gui::CLayer& parent) {
  switch (type) {
    case LayoutType::TextLabel:
      return Make<gui::CTextLabel>(parent);
    case LayoutType::SelectableItem:
      return Make<gui::CSelectableItem>(parent);
    case LayoutType::PageContainer:
      return Make<gui::CPageContainer>(parent);
    case LayoutType::VerticalList:
      return Make<gui::CVerticalListContainer>(parent);
    case LayoutType::HorizontalList:
      return Make<gui::CHorizontalListContainer>(parent);
    case LayoutType::RowContainer:
      return Make<gui::CRowContainer>(parent);
    case LayoutType::TreeNode:
      return Make<gui::CTreeNodeContainer>(parent);
    case LayoutType::PopupContainer:
      return Make<gui::CPageContainerVariant>(parent);
    case LayoutType::SetupPageContainer:
      return Make<gui::CKestoSetupPageContainer>(parent);
    case LayoutType::BareLayer:
    default:
      break;
  }
  return MakeBareLayer(parent);
}

}  // namespace frontend
